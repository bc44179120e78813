// The files of a deployment that a run on it reads, counted as the process's
// inputs (host/platform/input_registry.h) from its mount, read yet or not:
// the disc images, the data files, kestrune.ini, the HD packs and language
// packs (manifests and every file), the HD movies and the movie cue files,
// the save folders' card files and backups, and the files the libraries
// read through the environment. No writer of the process (a GPU trace, a
// log, a dump, a tool's output) may then replace one before the game comes
// to read it; the game's own writers of the card, backups and settings name
// the file they update (NoteProcessUpdate). docs/input-files.md.
//
// Every reader finds the deployment through FindDeployDir, which hands the
// folder it finds here first (gDeployDirFound): the game, ks-overlay and
// every tool that mounts a deployment note it by that one path.
#pragma once

// Notes the deployment `dir`'s files (the deployment folder FindDeployDir
// gives when null; none when there is none) and the files and folders named
// through the environment (KS_DISC_IMAGE, KS_LANGPACK, KS_HD_PACK,
// KS_HD_VIDEOS, KS_MOVIE_SUBS). A folder is walked once, and a variable's
// value once, however often the deployment is found.
void PC_NoteDeploymentInputs(const char* dir = nullptr);
