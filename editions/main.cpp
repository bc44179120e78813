// The program's main function: the configuration (it may move the deployment
// folder), the deployment's files counted as inputs before any writer of the
// process runs, the editions' initial data from that folder, then the entry.
#include "host/start/config.h"
#include "host/start/deployment_inputs.h"
#include "host/start/initial_data.h"
#include "editions/region_main.h"

int main(int argc, char** argv) {
  if (!PC_GpuReplayRequested()) PC_ConfigOnce();
  PC_NoteDeploymentInputs();
  PC_LoadInitialData();
  return PC_RegionMain(argc, argv);
}
