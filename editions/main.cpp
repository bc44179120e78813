// The program's main function.
#include "host/start/region_main.h"

int main(int argc, char** argv) { return PC_RegionMain(argc, argv); }
