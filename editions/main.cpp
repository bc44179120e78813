// The program's main function: the editions' initial data, then the entry.
#include "host/start/initial_data.h"
#include "host/start/region_main.h"

int main(int argc, char** argv) {
  PC_LoadInitialData();
  return PC_RegionMain(argc, argv);
}
