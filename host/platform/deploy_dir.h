// The deployment directory: where kestrune.ini, the disc folders, saves,
// data, language packs and HD packs are found.
#pragma once

#include <cstddef>

// KS_DEPLOY_DIR, else the folder of APPIMAGE, else the executable's folder.
// Returns 1 and writes the folder (no trailing separator added or removed),
// or 0. Every reader of the deployment finds it here, so the folder found
// (null when there is none) is first handed to gDeployDirFound, whatever
// the caller's buffer holds.
int FindDeployDir(char* buffer, std::size_t size);

// 1 when the environment names the deployment (KS_DEPLOY_DIR set, not
// empty), for a tool that mounts one only when asked to.
int DeployDirNamed();

// For a program that runs the game's code on no deployment at all
// (ks-mkdisc measures the demo it writes with the game's own printers):
// from the call on FindDeployDir finds none, so that code reads nothing of
// a folder the environment names (the demo being written again, say) and
// counts none of its files as the program's inputs.
void UseNoDeployDir();

// Counts the deployment's files as the process's inputs before anything of
// it is read (PC_NoteDeploymentInputs, host/start/deployment_inputs.cpp):
// no program can mount a deployment without it.
extern void (*gDeployDirFound)(const char* dir);
