#pragma once
// The UI thread's heartbeat, every 20 ms whether or not the editor is open: host parameter
// changes into the patch, monitor values into its snapshot nodes, its timers, the panel
// scripts' tasks, the optional dump of the DSP parameters, then the editor's view refresh.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/host/runtime_bridge.h"

namespace qm {

// A monitor value the pass feeds to a snapshot node of the patch.
struct MonitorRoute {
  std::string nodeId;
  int output = 0;
  double intervalMs = 0.0;
};

// The file QM_GENDUMP names, or empty: read once per process. The plug-in may ask for it when
// it is created, to know whether its blocks need to publish their DSP parameters for the dump.
const std::string& GenDumpPath();

class IdlePass {
 public:
  // `dumpNames`: the DSP parameter names of the dump, in DSP state order, ending with null.
  IdlePass(RuntimeBridge& runtime, std::vector<MonitorRoute> routes, const char* const* dumpNames);

  void Run();

  // The file the dump rewrites on every pass; by default the one QM_GENDUMP names, read once
  // per process when a pass first reaches the dump. Empty: no dump.
  void SetDumpPath(std::string path);

 private:
  void ParamsFromHost();
  void Snapshots();
  void WriteDump();

  RuntimeBridge& mRuntime;
  RuntimeHost& mHost;
  std::vector<MonitorRoute> mRoutes;
  std::vector<double> mRouteDue;
  const char* const* mDumpNames;
  bool mFirstPass = true;
  bool mHolding = false;
  bool mDumpPathSet = false;
  std::string mDumpPath;
  std::vector<int> mChanged;
  std::vector<double> mValues;
};

}  // namespace qm
