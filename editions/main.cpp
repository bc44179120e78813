// The program's main function: the configuration (it may move the deployment
// folder), the editions' initial data from that folder, then the entry.
#include "host/start/config.h"
#include "host/start/initial_data.h"
#include "editions/region_main.h"

int main(int argc, char** argv) {
  if (!PC_GpuReplayRequested()) PC_ConfigOnce();
  PC_LoadInitialData();
  return PC_RegionMain(argc, argv);
}
