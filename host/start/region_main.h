// The program's entry: configuration, disc search, edition choice.
#pragma once

int PC_RegionMain(int argc, char** argv);
