// The module benchmark: loads each built bundle as a workstation does and measures, per device,
// the audio cost per stereo frame (at the defaults, at the heaviest settings, under automation
// and asleep), instance creation, the memory an instance holds, an idle pass with nothing
// changed, the editor's first picture and its processor share at rest and with the meters
// moving. Audio costs are given in nanoseconds and in yardstick steps timed in the same run.
// Beside them, how many times faster the core runs than its plain transcription across the
// shared settings, and the worst residue against it there.
//
//   qm_module_bench [--quick] [--no-editor] [--out FILE.md|FILE.csv] BUNDLE_OR_FOLDER...
//   qm_module_bench [--quick] --plain DEVICE
//
// A folder stands for the bundles in it. --quick runs every measurement briefly: figures are
// then rough, for checking that the benchmark runs. --plain measures only the one device's core
// against its plain transcription, a line per setting, and needs no bundle.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst3/text16.h"
#include "tools/benchmark/device_settings.h"
#include "tools/benchmark/plain_ratio.h"
#include "tools/benchmark/test_signal.h"
#include "tools/benchmark/yardstick.h"
#include "tools/editorshot/desk.h"
#include "tools/testhost/test_host.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <malloc.h>

#include <ctime>
#endif

namespace qm::bench {
namespace {

using namespace vst3;
using Clock = std::chrono::steady_clock;

constexpr double kNotMeasured = -1.0;

struct Options {
  bool quick = false;
  bool editor = true;
  std::string out;
  std::string plainOnly;
  std::vector<std::string> bundles;
};

struct Row {
  std::string device;
  double nsDefaults = kNotMeasured, nsHeaviest = kNotMeasured, nsAutomation = kNotMeasured, nsAsleep = kNotMeasured;
  double createMs = kNotMeasured, memoryMb = kNotMeasured, idleMs = kNotMeasured;
  double firstPictureMs = kNotMeasured, restPercent = kNotMeasured, metersPercent = kNotMeasured;
  bool hasPlain = false;
  PlainRatio plain;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---- Process figures

// Bytes of the heap in use: what instances hold, whatever the allocator keeps for reuse.
double HeapBytes() {
#ifdef _WIN32
  double used = 0.0;
  HANDLE heaps[64];
  const DWORD count = std::min<DWORD>(GetProcessHeaps(64, heaps), 64);
  for (DWORD i = 0; i < count; ++i) {
    PROCESS_HEAP_ENTRY entry{};
    if (!HeapLock(heaps[i])) continue;
    while (HeapWalk(heaps[i], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += static_cast<double>(entry.cbData);
    HeapUnlock(heaps[i]);
  }
  return used;
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
#endif
}

double ThreadCpuSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto t = [](const FILETIME& f) { return (double(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) * 1e-7; };
  return t(kernel) + t(user);
#else
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
#endif
}

// ---- Parameters by title

// The parameter with this title; false (with a note) when the device has none.
bool FindParam(const testhost::Instance& instance, const std::string& device, std::string_view title, ParamID& id) {
  for (int i = 0; i < instance.ParamCount(); ++i) {
    const ParameterInfo info = instance.ParamInfo(i);
    if (Text8(info.title) == title) return id = info.id, true;
  }
  std::fprintf(stderr, "%s: no parameter \"%.*s\"\n", device.c_str(), int(title.size()), title.data());
  return false;
}

// Queues a plain value for the next block and tells the controller, as a host's automation does.
void SetPlain(testhost::Instance& instance, ParamID id, double plain) {
  const double normalized = instance.Controller()->plainParamToNormalized(id, plain);
  instance.SetParameter(id, normalized);
  instance.Controller()->setParamNormalized(id, normalized);
}

// ---- Audio

enum class Scene { kDefaults, kHeaviest, kAutomation, kAsleep };

const DeviceSettings* SettingsFor(const std::string& device) {
  for (const DeviceSettings& s : AllDeviceSettings())
    if (s.device == device) return &s;
  return nullptr;
}

// Nanoseconds per stereo frame through the module, the best of a few timed runs.
double AudioCost(const testhost::Module& module, const std::string& device, Scene scene, const Options& options) {
  std::string error;
  auto instance = testhost::Instance::Create(module, {kRate, kBlock, true}, error);
  if (!instance) return std::fprintf(stderr, "%s: %s\n", device.c_str(), error.c_str()), kNotMeasured;
  const DeviceSettings* settings = SettingsFor(device);
  ParamID id = 0;
  if (scene == Scene::kHeaviest && settings)
    for (const Setting& s : settings->heaviest)
      if (FindParam(*instance, device, s.title, id)) SetPlain(*instance, id, s.plain);
  // The swept parameters are found once, so that only the host's own work is timed.
  std::vector<std::pair<ParamID, Sweep>> sweeps;
  if (scene == Scene::kAutomation && settings)
    for (const Sweep& s : settings->automation)
      if (FindParam(*instance, device, s.title, id)) sweeps.emplace_back(id, s);

  const int frames = static_cast<int>(kRate) * 2;
  const TestSignal signal(frames);
  const std::vector<double> silence(frames, 0.0);
  const std::vector<double>& left = scene == Scene::kAsleep ? silence : signal.left;
  const std::vector<double>& right = scene == Scene::kAsleep ? silence : signal.right;
  std::vector<double> outL(kBlock), outR(kBlock);
  long block = 0;
  int offset = 0;
  const auto play = [&](long blocks) {
    for (long b = 0; b < blocks; ++b, ++block) {
      // A triangle over 200 blocks, so that every block brings a new value.
      const double phase = std::abs(static_cast<double>(block % 200) / 100.0 - 1.0);
      for (const auto& [param, s] : sweeps) SetPlain(*instance, param, s.from + (s.to - s.from) * phase);
      instance->Process(std::vector<const double*>{left.data() + offset, right.data() + offset},
                        std::vector<double*>{outL.data(), outR.data()}, kBlock);
      offset = (offset + kBlock) % (frames - kBlock);
    }
  };
  const long blocksPerSecond = static_cast<long>(kRate) / kBlock;
  // Asleep: silence long enough for the input to count as silent and every tail to die away;
  // otherwise half a second of settling.
  play(scene == Scene::kAsleep ? blocksPerSecond * (options.quick ? 10 : 30) : blocksPerSecond / 2);
  const long timedBlocks = blocksPerSecond * (options.quick ? 1 : 8);
  double best = 1e300;
  for (int run = 0; run < (options.quick ? 1 : 3); ++run) {
    const auto start = Clock::now();
    play(timedBlocks);
    best = std::min(best, Seconds(Clock::now() - start) * 1e9 / (static_cast<double>(timedBlocks) * kBlock));
  }
  return best;
}

// ---- Runtime

#ifdef _WIN32
void CALLBACK EmptyTimer(HWND, UINT, UINT_PTR, DWORD) {}
#endif

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<long>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Idle passes of an instance with nothing changed, the median milliseconds of a pass, so that a
// pass the system interrupted does not count. The passes come at a host's 20 ms rhythm, so that
// the meters' snapshots fall due as they do in a workstation. Linux hosts fire the run loop's
// timers; on Windows the module's thread timer arrives through the message loop, whose own cost
// (the dispatch of an empty timer of ours) is not the pass's.
double IdlePass(testhost::Instance& instance, int passes) {
  std::vector<double> pass;
#ifdef _WIN32
  const UINT_PTR empty = SetTimer(nullptr, 0, 20, EmptyTimer);
  std::vector<double> emptyPass;
  const auto end = Clock::now() + std::chrono::seconds(10);
  while ((static_cast<int>(pass.size()) < passes || static_cast<int>(emptyPass.size()) < passes) &&
         Clock::now() < end) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(1);
      continue;
    }
    TranslateMessage(&message);
    const auto start = Clock::now();
    DispatchMessageA(&message);
    const double seconds = Seconds(Clock::now() - start);
    if (message.message != WM_TIMER) continue;
    (message.wParam == empty ? emptyPass : pass).push_back(seconds);
  }
  KillTimer(nullptr, empty);
  const double dispatch = Median(emptyPass);
#else
  for (int i = 0; i < passes; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    instance.Context().FireTimers();
    pass.push_back(Seconds(Clock::now() - start));
  }
  const double dispatch = 0.0;
#endif
  (void)instance;
  return pass.empty() ? kNotMeasured : std::max(0.0, Median(pass) - dispatch) * 1e3;
}

// Lets the start-up timers of an instance fire, about `seconds` of a host's 20 ms idle ticks.
void SettleTimers(testhost::Instance& instance, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    instance.Context().FireTimers();
    testhost::HostContext::PumpMessages(20);
#ifndef _WIN32
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
#endif
  }
}

void MeasureRuntime(const testhost::Module& module, Row& row, const Options& options) {
  const int count = options.quick ? 3 : 8;
  std::string error;
  std::vector<std::unique_ptr<testhost::Instance>> instances;
  std::vector<double> createMs;
  const std::vector<double> silence(kBlock, 0.0);
  std::vector<double> outL(kBlock), outR(kBlock);
  double heapBefore = 0.0;
  for (int i = 0; i <= count; ++i) {
    // The first instance pays the module's one-time costs; memory counts the others.
    if (i == 1) heapBefore = HeapBytes();
    const auto start = Clock::now();
    auto instance = testhost::Instance::Create(module, {kRate, kBlock, true}, error);
    createMs.push_back(Seconds(Clock::now() - start) * 1e3);
    if (!instance) return (void)std::fprintf(stderr, "%s: %s\n", row.device.c_str(), error.c_str());
    for (int b = 0; b < 8; ++b)
      instance->Process(std::vector<const double*>{silence.data(), silence.data()},
                        std::vector<double*>{outL.data(), outR.data()}, kBlock);
    instance->Context().FireTimers();
    instances.push_back(std::move(instance));
  }
  row.memoryMb = (HeapBytes() - heapBefore) / count / (1024.0 * 1024.0);
  std::sort(createMs.begin(), createMs.end());
  row.createMs = createMs[createMs.size() / 2];

  testhost::Instance& idle = *instances.back();
  SettleTimers(idle, options.quick ? 0.2 : 1.0);
  row.idleMs = IdlePass(idle, options.quick ? 10 : 100);
}

// ---- Editor

// Plays the test signal in real time on a thread of its own, so that the meters move, and keeps
// count of that thread's processor time, so that the editor's share can be told from the audio's.
class RealTimePlayer {
 public:
  explicit RealTimePlayer(testhost::Instance& instance) : mInstance(instance), mThread([this] { Run(); }) {}
  ~RealTimePlayer() {
    mStop = true;
    mThread.join();
  }
  double CpuSeconds() const { return mCpu; }

 private:
  void Run() {
    const int frames = static_cast<int>(kRate) * 2;
    const TestSignal signal(frames);
    std::vector<double> outL(kBlock), outR(kBlock);
    const double cpuStart = ThreadCpuSeconds();
    auto due = Clock::now();
    for (int offset = 0; !mStop; offset = (offset + kBlock) % (frames - kBlock)) {
      mInstance.Process(std::vector<const double*>{signal.left.data() + offset, signal.right.data() + offset},
                        std::vector<double*>{outL.data(), outR.data()}, kBlock);
      mCpu = ThreadCpuSeconds() - cpuStart;
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kBlock / kRate));
      std::this_thread::sleep_until(due);
    }
  }
  testhost::Instance& mInstance;
  std::atomic<bool> mStop{false};
  std::atomic<double> mCpu{0.0};
  std::thread mThread;
};

void MeasureEditor(const testhost::Module& module, Row& row, const Options& options) {
  std::string error;
  auto instance = testhost::Instance::Create(module, {kRate, kBlock, true}, error);
  if (!instance) return;
  testhost::HostContext& host = instance->Context();
  editorshot::Desk desk;
  const double window = options.quick ? 0.3 : 3.0;
  // The host's own loop, timed without an editor, is not the editor's share.
  const auto share = [&](RealTimePlayer* player) {
    const double cpu = editorshot::Desk::CpuSeconds(), audio = player ? player->CpuSeconds() : 0.0;
    const auto from = Clock::now();
    desk.Pump(window, host);
    double used = editorshot::Desk::CpuSeconds() - cpu;
    const double wall = Seconds(Clock::now() - from);
    if (player) used -= player->CpuSeconds() - audio;
    return 100.0 * used / wall;
  };
  const double hostLoop = share(nullptr);

  IPlugView* view = instance->Controller()->createView("editor");
  if (!view) return (void)std::fprintf(stderr, "%s: no editor\n", row.device.c_str());
  view->setFrame(&desk);
  ViewRect r{};
  view->getSize(&r);
  desk.Resize(r.Width(), r.Height());
  const auto start = Clock::now();
  if (view->attached(desk.Parent(), desk.Type()) != kResultOk) {
    view->release();
    return (void)std::fprintf(stderr, "%s: the editor did not attach\n", row.device.c_str());
  }
  // The first picture: the panel's middle shows something.
  desk.Watch(view);
  bool lit = false;
  while (!(lit = desk.LitNear(r.Width() / 2, r.Height() / 2)) && Clock::now() - start < std::chrono::seconds(3))
    desk.Pump(0.005, host);
  if (lit) row.firstPictureMs = Seconds(Clock::now() - start) * 1e3;

  desk.Pump(options.quick ? 0.2 : 1.0, host);
  row.restPercent = std::max(0.0, share(nullptr) - hostLoop);
  {
    RealTimePlayer player(*instance);
    desk.Pump(0.3, host);
    row.metersPercent = std::max(0.0, share(&player) - hostLoop);
  }
  desk.Watch(nullptr);
  view->removed();
  view->release();
  desk.Pump(0.05, host);
}

// ---- Table

std::string Figure(double value, int decimals) {
  if (value == kNotMeasured) return "n/a";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::vector<std::string> Header() {
  return {"Device",      "Defaults ns", "steps",     "Heaviest ns", "steps",       "Automation ns", "steps",
          "Asleep ns",   "steps",       "Create ms", "Memory MB",   "Idle pass ms", "First picture ms",
          "At rest %",   "Meters %",    "Vs plain",     "Residue dB"};
}

std::vector<std::string> Cells(const Row& row, double yardstick) {
  const auto steps = [&](double ns) { return ns == kNotMeasured ? kNotMeasured : ns / yardstick; };
  return {row.device,
          Figure(row.nsDefaults, 1),    Figure(steps(row.nsDefaults), 0),
          Figure(row.nsHeaviest, 1),    Figure(steps(row.nsHeaviest), 0),
          Figure(row.nsAutomation, 1),  Figure(steps(row.nsAutomation), 0),
          Figure(row.nsAsleep, 2),      Figure(steps(row.nsAsleep), 1),
          Figure(row.createMs, 2),      Figure(row.memoryMb, 2),
          Figure(row.idleMs, 4),        Figure(row.firstPictureMs, 0),
          Figure(row.restPercent, 2),   Figure(row.metersPercent, 2),
          row.hasPlain ? Figure(row.plain.ratio, 2) : "(no transcription)",
          row.hasPlain ? Figure(row.plain.worstResidueDb, 1) : "(no transcription)"};
}

std::string Markdown(const std::vector<Row>& rows, double yardstick) {
  const auto line = [](const std::vector<std::string>& cells) {
    std::string s = "|";
    for (const std::string& c : cells) s += " " + c + " |";
    return s + "\n";
  };
  std::string s = line(Header()) + "|";
  for (size_t i = 0; i < Header().size(); ++i) s += "---|";
  s += "\n";
  for (const Row& row : rows) s += line(Cells(row, yardstick));
  return s;
}

std::string Csv(const std::vector<Row>& rows, double yardstick) {
  const auto line = [](const std::vector<std::string>& cells) {
    std::string s;
    for (const std::string& c : cells) s += (s.empty() ? "" : ",") + c;
    return s + "\n";
  };
  std::string s = line(Header());
  for (const Row& row : rows) s += line(Cells(row, yardstick));
  return s;
}

const char* Platform() {
#ifdef _WIN32
  return "Windows";
#else
  return "Linux";
#endif
}

std::vector<std::string> BundlesIn(const std::vector<std::string>& arguments) {
  namespace fs = std::filesystem;
  std::vector<std::string> bundles;
  for (const std::string& a : arguments) {
    const fs::path path(a);
    if (path.extension() == ".vst3") {
      bundles.push_back(a);
      continue;
    }
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path, ec))
      if (entry.path().extension() == ".vst3") found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    bundles.insert(bundles.end(), found.begin(), found.end());
  }
  return bundles;
}

int Run(int argc, char** argv) {
  Options options;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--quick")) options.quick = true;
    else if (!std::strcmp(argv[i], "--no-editor")) options.editor = false;
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) options.out = argv[++i];
    else if (!std::strcmp(argv[i], "--plain") && i + 1 < argc) options.plainOnly = argv[++i];
    else arguments.push_back(argv[i]);
  }
  if (!options.plainOnly.empty()) {
    PlainRatio plain;
    if (!MeasurePlainRatio(options.plainOnly, options.quick, true, plain))
      return std::fprintf(stderr, "%s: no plain transcription\n", options.plainOnly.c_str()), 1;
    std::printf("%s (%s): %.2f times as fast as the plain transcription, worst residue %.1f dB\n",
                options.plainOnly.c_str(), Platform(), plain.ratio, plain.worstResidueDb);
    return 0;
  }
  options.bundles = BundlesIn(arguments);
  if (options.bundles.empty()) {
    std::fprintf(stderr,
                 "usage: qm_module_bench [--quick] [--no-editor] [--out FILE.md|FILE.csv] BUNDLE_OR_FOLDER...\n"
                 "       qm_module_bench [--quick] --plain DEVICE\n");
    return 2;
  }
  if (options.editor && !test::EnsureDisplay()) {
    std::fprintf(stderr, "no display: the editor is not measured\n");
    options.editor = false;
  }
  const double yardstick = YardstickNanoseconds();
  int failures = 0;
  std::vector<Row> rows;
  for (const std::string& bundle : options.bundles) {
    std::string error;
    auto module = testhost::Module::Load(bundle, error);
    if (!module) {
      std::fprintf(stderr, "%s: %s\n", bundle.c_str(), error.c_str());
      ++failures;
      continue;
    }
    Row row;
    row.device = std::filesystem::path(bundle).stem().string();
    std::fprintf(stderr, "%s...\n", row.device.c_str());
    row.nsDefaults = AudioCost(*module, row.device, Scene::kDefaults, options);
    row.nsHeaviest = AudioCost(*module, row.device, Scene::kHeaviest, options);
    row.nsAutomation = AudioCost(*module, row.device, Scene::kAutomation, options);
    row.nsAsleep = AudioCost(*module, row.device, Scene::kAsleep, options);
    row.hasPlain = MeasurePlainRatio(row.device, options.quick, false, row.plain);
    MeasureRuntime(*module, row, options);
    if (options.editor) MeasureEditor(*module, row, options);
    rows.push_back(row);
  }

  const std::string title = std::string(Platform()) + ", 48 kHz, 256-frame blocks; yardstick step " +
                            Figure(yardstick, 3) + " ns; costs per stereo frame\n\n";
  const std::string table = Markdown(rows, yardstick);
  std::printf("%s%s", title.c_str(), table.c_str());
  if (!options.out.empty()) {
    std::ofstream file(options.out);
    const bool csv = std::filesystem::path(options.out).extension() == ".csv";
    file << (csv ? Csv(rows, yardstick) : title + table);
    if (!file) std::fprintf(stderr, "cannot write %s\n", options.out.c_str()), ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace qm::bench

int main(int argc, char** argv) { return qm::bench::Run(argc, argv); }
