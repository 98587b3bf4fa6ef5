// Holds our declarations of the binary interface against an independent C declaration of it:
// identifiers, result codes, structure layouts and the order of every interface's functions.
// Built for both targets, because identifiers and result codes differ between them.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/plugin/plug_vst3.h"
#include "platform/vst3/factory.h"
#include "platform/vst3/interfaces.h"

#include "travesty/audio_processor.h"
#include "travesty/base.h"
#include "travesty/bstream.h"
#include "travesty/component.h"
#include "travesty/edit_controller.h"
#include "travesty/factory.h"
#include "travesty/host.h"
#include "travesty/unit.h"
#include "travesty/view.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace qm::vst3 {
namespace {

// Compares the 16 raw bytes, so their order counts too. The length is written out because an array
// parameter is only a pointer and has lost its size. The name tells which of the many checks
// failed.
void ExpectSameId(const Uid& ours, const v3_tuid theirs, const char* name) {
  EXPECT_EQ(0, std::memcmp(ours.bytes, theirs, 16)) << name;
}

// A host asks for an interface by these bytes alone. One wrong byte makes queryInterface miss,
// with nothing at compile time to show it.
TEST(Abi, InterfaceIdentifiers) {
  ExpectSameId(FUnknown::iid, v3_funknown_iid, "FUnknown");
  ExpectSameId(IPluginBase::iid, v3_plugin_base_iid, "IPluginBase");
  ExpectSameId(IBStream::iid, v3_bstream_iid, "IBStream");
  ExpectSameId(IPluginFactory::iid, v3_plugin_factory_iid, "IPluginFactory");
  ExpectSameId(IPluginFactory2::iid, v3_plugin_factory_2_iid, "IPluginFactory2");
  ExpectSameId(IPluginFactory3::iid, v3_plugin_factory_3_iid, "IPluginFactory3");
  ExpectSameId(IHostApplication::iid, v3_host_application_iid, "IHostApplication");
  ExpectSameId(IComponent::iid, v3_component_iid, "IComponent");
  ExpectSameId(IAudioProcessor::iid, v3_audio_processor_iid, "IAudioProcessor");
  ExpectSameId(IProcessContextRequirements::iid, v3_process_context_requirements_iid, "IProcessContextRequirements");
  ExpectSameId(IParamValueQueue::iid, v3_param_value_queue_iid, "IParamValueQueue");
  ExpectSameId(IParameterChanges::iid, v3_param_changes_iid, "IParameterChanges");
  ExpectSameId(IEditController::iid, v3_edit_controller_iid, "IEditController");
  ExpectSameId(IComponentHandler::iid, v3_component_handler_iid, "IComponentHandler");
  ExpectSameId(IUnitInfo::iid, v3_unit_information_iid, "IUnitInfo");
  ExpectSameId(IPlugView::iid, v3_plugin_view_iid, "IPlugView");
  ExpectSameId(IPlugFrame::iid, v3_plugin_frame_iid, "IPlugFrame");
  ExpectSameId(IPlugViewContentScaleSupport::iid, v3_plugin_view_content_scale_iid, "IPlugViewContentScaleSupport");
  ExpectSameId(IEventHandler::iid, v3_event_handler_iid, "IEventHandler");
  ExpectSameId(ITimerHandler::iid, v3_timer_handler_iid, "ITimerHandler");
  ExpectSameId(IRunLoop::iid, v3_run_loop_iid, "IRunLoop");
}

// The casts bring the C constants to our types, since the two sides may differ in signedness. The
// two platform names are compared as text, because a host passes them as strings.
TEST(Abi, ResultCodesAndConstants) {
  EXPECT_EQ(kNoInterface, static_cast<tresult>(V3_NO_INTERFACE));
  EXPECT_EQ(kResultOk, static_cast<tresult>(V3_OK));
  EXPECT_EQ(kResultTrue, static_cast<tresult>(V3_TRUE));
  EXPECT_EQ(kResultFalse, static_cast<tresult>(V3_FALSE));
  EXPECT_EQ(kInvalidArgument, static_cast<tresult>(V3_INVALID_ARG));
  EXPECT_EQ(kNotImplemented, static_cast<tresult>(V3_NOT_IMPLEMENTED));
  EXPECT_EQ(kInternalError, static_cast<tresult>(V3_INTERNAL_ERR));
  EXPECT_EQ(kNotInitialized, static_cast<tresult>(V3_NOT_INITIALIZED));
  EXPECT_EQ(kOutOfMemory, static_cast<tresult>(V3_NOMEM));
  EXPECT_EQ(kSimpleModeSupported, static_cast<uint32>(V3_SIMPLE_MODE));
  EXPECT_EQ(ParameterInfo::kCanAutomate, V3_PARAM_CAN_AUTOMATE);
  EXPECT_EQ(ParameterInfo::kIsList, V3_PARAM_IS_LIST);
  EXPECT_EQ(ParameterInfo::kIsBypass, V3_PARAM_IS_BYPASS);
  EXPECT_EQ(kSpeakerStereo, static_cast<SpeakerArrangement>(V3_SPEAKER_L | V3_SPEAKER_R));
  EXPECT_EQ(kSample32, V3_SAMPLE_32);
  EXPECT_EQ(kSample64, V3_SAMPLE_64);
  EXPECT_EQ(kParamValuesChanged, V3_RESTART_PARAM_VALUES_CHANGED);
  EXPECT_STREQ(kPlatformTypeHWND, V3_VIEW_PLATFORM_TYPE_HWND);
  EXPECT_STREQ(kPlatformTypeX11EmbedWindowID, V3_VIEW_PLATFORM_TYPE_X11);
}

// Checked while compiling, so a mismatch stops the build and no test has to run. The last
// assertion leaves out its semicolon for the use to supply.
#define QM_SAME_LAYOUT(ours, theirs) \
  static_assert(sizeof(ours) == sizeof(theirs), #ours " size"); \
  static_assert(alignof(ours) == alignof(theirs), #ours " alignment")
// Equal sizes do not show that two members of one size have changed places, or that padding has
// moved; the offsets of chosen members do.
#define QM_SAME_OFFSET(ours, a, theirs, b) \
  static_assert(offsetof(ours, a) == offsetof(theirs, b), #ours "::" #a " offset")

QM_SAME_LAYOUT(PFactoryInfo, v3_factory_info);
QM_SAME_OFFSET(PFactoryInfo, flags, v3_factory_info, flags);
QM_SAME_LAYOUT(PClassInfo, v3_class_info);
QM_SAME_OFFSET(PClassInfo, name, v3_class_info, name);
QM_SAME_LAYOUT(PClassInfo2, v3_class_info_2);
QM_SAME_OFFSET(PClassInfo2, classFlags, v3_class_info_2, class_flags);
QM_SAME_OFFSET(PClassInfo2, sdkVersion, v3_class_info_2, sdk_version);
QM_SAME_LAYOUT(PClassInfoW, v3_class_info_3);
QM_SAME_OFFSET(PClassInfoW, classFlags, v3_class_info_3, class_flags);
QM_SAME_OFFSET(PClassInfoW, vendor, v3_class_info_3, vendor);
QM_SAME_OFFSET(PClassInfoW, sdkVersion, v3_class_info_3, sdk_version);
QM_SAME_LAYOUT(BusInfo, v3_bus_info);
QM_SAME_OFFSET(BusInfo, name, v3_bus_info, bus_name);
QM_SAME_OFFSET(BusInfo, flags, v3_bus_info, flags);
QM_SAME_LAYOUT(RoutingInfo, v3_routing_info);
QM_SAME_LAYOUT(ProcessSetup, v3_process_setup);
QM_SAME_OFFSET(ProcessSetup, sampleRate, v3_process_setup, sample_rate);
QM_SAME_LAYOUT(AudioBusBuffers, v3_audio_bus_buffers);
QM_SAME_OFFSET(AudioBusBuffers, silenceFlags, v3_audio_bus_buffers, channel_silence_bitset);
QM_SAME_OFFSET(AudioBusBuffers, channelBuffers64, v3_audio_bus_buffers, channel_buffers_64);
QM_SAME_LAYOUT(ProcessData, v3_process_data);
QM_SAME_OFFSET(ProcessData, numOutputs, v3_process_data, num_output_buses);
QM_SAME_OFFSET(ProcessData, inputs, v3_process_data, inputs);
QM_SAME_OFFSET(ProcessData, inputParameterChanges, v3_process_data, input_params);
QM_SAME_OFFSET(ProcessData, processContext, v3_process_data, ctx);
QM_SAME_LAYOUT(ParameterInfo, v3_param_info);
QM_SAME_OFFSET(ParameterInfo, units, v3_param_info, units);
QM_SAME_OFFSET(ParameterInfo, stepCount, v3_param_info, step_count);
QM_SAME_OFFSET(ParameterInfo, defaultNormalizedValue, v3_param_info, default_normalised_value);
QM_SAME_OFFSET(ParameterInfo, flags, v3_param_info, flags);
QM_SAME_LAYOUT(UnitInfo, v3_unit_info);
QM_SAME_OFFSET(UnitInfo, programListId, v3_unit_info, program_list_id);
QM_SAME_LAYOUT(ProgramListInfo, v3_program_list_info);
QM_SAME_OFFSET(ProgramListInfo, programCount, v3_program_list_info, programCount);
QM_SAME_LAYOUT(ViewRect, v3_view_rect);

// ---- Function order of the interfaces a host implements or a view implements: each of our
// implementations records which of its functions ran; every slot of the C table is called once.

int gLastCall = -1;
// Evaluates to kResultOk, so it can stand in a return statement while noting which function ran.
// Where a function must return something else, a comma and that value follow.
#define QM_RECORD(n) (gLastCall = (n), kResultOk)

struct RecordingUnknown {
  tresult Qi(void** obj) {
    *obj = nullptr;
    gLastCall = 100;
    return kNoInterface;
  }
};

// Also records the three base functions, numbered 100 to 102 to keep them apart from its own 0 to
// 3. The numbers give the place in the C table. The order of the overrides in this class has no
// effect on the slots, which come from the interface declaration.
class RecordingStream : public IBStream {
 public:
  // Commas run left to right: clear the out pointer, record 100, then return kNoInterface as the
  // value of the whole.
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, QM_RECORD(100), kNoInterface; }
  // A fixed count, because the object lives on the test's stack and must not delete itself.
  uint32 addRef() override { return QM_RECORD(101), 1; }
  uint32 release() override { return QM_RECORD(102), 1; }
  tresult read(void*, int32, int32*) override { return QM_RECORD(0); }
  tresult write(void*, int32, int32*) override { return QM_RECORD(1); }
  tresult seek(int64, int32, int64*) override { return QM_RECORD(2); }
  tresult tell(int64*) override { return QM_RECORD(3); }
};

// Records only its own functions; RecordingStream already covers the base slots, which each
// interface has in front of its own.
class RecordingHandler : public IComponentHandler {
 public:
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult beginEdit(ParamID) override { return QM_RECORD(0); }
  tresult performEdit(ParamID, ParamValue) override { return QM_RECORD(1); }
  tresult endEdit(ParamID) override { return QM_RECORD(2); }
  tresult restartComponent(int32) override { return QM_RECORD(3); }
};

class RecordingQueue : public IParamValueQueue {
 public:
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  ParamID getParameterId() override { return QM_RECORD(0); }
  int32 getPointCount() override { return QM_RECORD(1); }
  tresult getPoint(int32, int32&, ParamValue&) override { return QM_RECORD(2); }
  tresult addPoint(int32, ParamValue, int32&) override { return QM_RECORD(3); }
};

class RecordingChanges : public IParameterChanges {
 public:
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  int32 getParameterCount() override { return QM_RECORD(0); }
  IParamValueQueue* getParameterData(int32) override { return QM_RECORD(1), nullptr; }
  IParamValueQueue* addParameterData(const ParamID&, int32&) override { return QM_RECORD(2), nullptr; }
};

class RecordingHost : public IHostApplication {
 public:
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult getName(String128) override { return QM_RECORD(0); }
  tresult createInstance(TUID, TUID, void**) override { return QM_RECORD(1); }
};

// Twelve functions, 0 to 11. Some neighbours have the same signature, such as onKeyDown and
// onKeyUp or getSize and onSize, so swapping them in the interface would still compile; only the
// recorded number tells them apart.
class RecordingView : public IPlugView {
 public:
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult isPlatformTypeSupported(FIDString) override { return QM_RECORD(0); }
  tresult attached(void*, FIDString) override { return QM_RECORD(1); }
  tresult removed() override { return QM_RECORD(2); }
  tresult onWheel(float) override { return QM_RECORD(3); }
  tresult onKeyDown(char16, int16, int16) override { return QM_RECORD(4); }
  tresult onKeyUp(char16, int16, int16) override { return QM_RECORD(5); }
  tresult getSize(ViewRect*) override { return QM_RECORD(6); }
  tresult onSize(ViewRect*) override { return QM_RECORD(7); }
  tresult onFocus(TBool) override { return QM_RECORD(8); }
  tresult setFrame(IPlugFrame*) override { return QM_RECORD(9); }
  tresult canResize() override { return QM_RECORD(10); }
  tresult checkSizeConstraint(ViewRect*) override { return QM_RECORD(11); }
};

class RecordingFrame : public IPlugFrame {
 public:
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult resizeView(IPlugView*, ViewRect*) override { return QM_RECORD(0); }
};

class RecordingScale : public IPlugViewContentScaleSupport {
 public:
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult setContentScaleFactor(float) override { return QM_RECORD(0); }
};

// One object with three interfaces as bases, so it holds three table pointers at different
// addresses. The timer and event functions record 10 and 20 to stay clear of the loop's 0 to 3.
// queryInterface, addRef and release override those of all three bases at once.
class RecordingRunLoop : public IRunLoop, public ITimerHandler, public IEventHandler {
 public:
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult registerEventHandler(IEventHandler*, FileDescriptor) override { return QM_RECORD(0); }
  tresult unregisterEventHandler(IEventHandler*) override { return QM_RECORD(1); }
  tresult registerTimer(ITimerHandler*, uint64) override { return QM_RECORD(2); }
  tresult unregisterTimer(ITimerHandler*) override { return QM_RECORD(3); }
  void onTimer() override { QM_RECORD(10); }
  void onFDIsSet(FileDescriptor) override { QM_RECORD(20); }
};

// The C tables of the two interfaces that have no combined form in the C declaration.
struct BStreamTable : v3_funknown {
  // Sits after the three inherited base functions, as in the C++ table, which makes read the
  // fourth slot.
  v3_bstream stream;
};
struct ComponentHandlerTable : v3_funknown {
  v3_component_handler handler;
};

// The C table of an object: its first word.
template <typename Table>
Table* TableOf(void* object) {
  // Needs the address of the interface itself, not of the object around it; with several bases
  // these can differ, and the wrong one yields another interface's table.
  return *static_cast<Table**>(object);
}

// Calls our C++ objects only through the C tables. A slot in the wrong place runs another
// function, which leaves another number in gLastCall. The arguments are dummies that the recording
// classes do not read; only queryInterface writes through one, its out pointer.
TEST(Abi, FunctionOrderOfHostAndViewInterfaces) {
  int32 i32 = 0;
  int64 i64 = 0;
  double d = 0;
  char buffer[8];
  v3_str_128 text{};

  RecordingStream stream;
  // The cast to the interface comes before the one to void*, so that the pointer is the address
  // that holds this interface's table; a void* cannot be adjusted later.
  void* s = static_cast<IBStream*>(&stream);
  auto* st = TableOf<BStreamTable>(s);
  void* none = nullptr;
  st->query_interface(s, v3_bstream_iid, &none); EXPECT_EQ(gLastCall, 100);
  st->ref(s); EXPECT_EQ(gLastCall, 101);
  st->unref(s); EXPECT_EQ(gLastCall, 102);
  st->stream.read(s, buffer, 1, &i32); EXPECT_EQ(gLastCall, 0);
  st->stream.write(s, buffer, 1, &i32); EXPECT_EQ(gLastCall, 1);
  st->stream.seek(s, 0, 0, &i64); EXPECT_EQ(gLastCall, 2);
  st->stream.tell(s, &i64); EXPECT_EQ(gLastCall, 3);

  RecordingHandler handler;
  void* h = static_cast<IComponentHandler*>(&handler);
  auto* ht = TableOf<ComponentHandlerTable>(h);
  // The base functions are not called for this and the following interfaces, so the checks start
  // at 0 again.
  ht->handler.begin_edit(h, 1); EXPECT_EQ(gLastCall, 0);
  ht->handler.perform_edit(h, 1, 0.5); EXPECT_EQ(gLastCall, 1);
  ht->handler.end_edit(h, 1); EXPECT_EQ(gLastCall, 2);
  ht->handler.restart_component(h, 0); EXPECT_EQ(gLastCall, 3);

  RecordingQueue queue;
  void* q = static_cast<IParamValueQueue*>(&queue);
  auto* qt = TableOf<v3_param_value_queue_cpp>(q);
  qt->queue.get_param_id(q); EXPECT_EQ(gLastCall, 0);
  qt->queue.get_point_count(q); EXPECT_EQ(gLastCall, 1);
  // Our int32 and ParamValue references arrive as pointers from C, the two being passed alike.
  qt->queue.get_point(q, 0, &i32, &d); EXPECT_EQ(gLastCall, 2);
  qt->queue.add_point(q, 0, 0.0, &i32); EXPECT_EQ(gLastCall, 3);

  RecordingChanges changes;
  void* c = static_cast<IParameterChanges*>(&changes);
  auto* ct = TableOf<v3_param_changes_cpp>(c);
  v3_param_id id = 0;
  ct->changes.get_param_count(c); EXPECT_EQ(gLastCall, 0);
  ct->changes.get_param_data(c, 0); EXPECT_EQ(gLastCall, 1);
  ct->changes.add_param_data(c, &id, &i32); EXPECT_EQ(gLastCall, 2);

  RecordingHost host;
  void* a = static_cast<IHostApplication*>(&host);
  auto* at = TableOf<v3_host_application_cpp>(a);
  at->app.get_name(a, text); EXPECT_EQ(gLastCall, 0);
  v3_tuid cid{}, iid{};
  at->app.create_instance(a, cid, iid, &none); EXPECT_EQ(gLastCall, 1);

  RecordingView view;
  void* v = static_cast<IPlugView*>(&view);
  auto* vt = TableOf<v3_plugin_view_cpp>(v);
  v3_view_rect rect{};
  vt->view.is_platform_type_supported(v, "HWND"); EXPECT_EQ(gLastCall, 0);
  vt->view.attached(v, nullptr, "HWND"); EXPECT_EQ(gLastCall, 1);
  vt->view.removed(v); EXPECT_EQ(gLastCall, 2);
  vt->view.on_wheel(v, 1.f); EXPECT_EQ(gLastCall, 3);
  vt->view.on_key_down(v, 0, 0, 0); EXPECT_EQ(gLastCall, 4);
  vt->view.on_key_up(v, 0, 0, 0); EXPECT_EQ(gLastCall, 5);
  vt->view.get_size(v, &rect); EXPECT_EQ(gLastCall, 6);
  vt->view.on_size(v, &rect); EXPECT_EQ(gLastCall, 7);
  vt->view.on_focus(v, 1); EXPECT_EQ(gLastCall, 8);
  vt->view.set_frame(v, nullptr); EXPECT_EQ(gLastCall, 9);
  vt->view.can_resize(v); EXPECT_EQ(gLastCall, 10);
  vt->view.check_size_constraint(v, &rect); EXPECT_EQ(gLastCall, 11);

  RecordingFrame frame;
  void* f = static_cast<IPlugFrame*>(&frame);
  TableOf<v3_plugin_frame_cpp>(f)->frame.resize_view(f, nullptr, &rect); EXPECT_EQ(gLastCall, 0);
  RecordingScale scale;
  void* sc = static_cast<IPlugViewContentScaleSupport*>(&scale);
  TableOf<v3_plugin_view_content_scale_cpp>(sc)->scale.set_content_scale_factor(sc, 2.f); EXPECT_EQ(gLastCall, 0);

  RecordingRunLoop loop;
  void* l = static_cast<IRunLoop*>(&loop);
  auto* lt = TableOf<v3_run_loop_cpp>(l);
  lt->loop.register_event_handler(l, nullptr, 0); EXPECT_EQ(gLastCall, 0);
  lt->loop.unregister_event_handler(l, nullptr); EXPECT_EQ(gLastCall, 1);
  lt->loop.register_timer(l, nullptr, 20); EXPECT_EQ(gLastCall, 2);
  lt->loop.unregister_timer(l, nullptr); EXPECT_EQ(gLastCall, 3);
  // Moves the pointer to the ITimerHandler base. With l instead, the table read would be the run
  // loop's, and its first slot after the base functions would record 0, not 10.
  void* t = static_cast<ITimerHandler*>(&loop);
  TableOf<v3_timer_handler_cpp>(t)->timer.on_timer(t); EXPECT_EQ(gLastCall, 10);
  void* e = static_cast<IEventHandler*>(&loop);
  TableOf<v3_event_handler_cpp>(e)->handler.on_fd_is_set(e, 3); EXPECT_EQ(gLastCall, 20);
}

// ---- The plug-in side, called through the C tables.

class TwoParamPlug final : public IPlugVST3 {
 public:
  // The base has to make the two parameters from nParams before this body runs, since GetParam(0)
  // and GetParam(1) are used at once. MakeDefaultPreset comes after them, so both have their
  // defaults by then.
  TwoParamPlug() : IPlugVST3(MakeConfig()) {
    GetParam(0)->InitDouble("Gain", 0.0, -10.0, 10.0, 0.002, "dB");
    GetParam(1)->InitEnum("Mode", 1, {"A", "B", "C"});
    MakeDefaultPreset();
  }
  // Doubles each connected input and writes silence where channel c has none; it expects two
  // outputs. Gain and Mode have no part in it, so the expected samples do not depend on parameter
  // values.
  void ProcessBlock(double** inputs, double** outputs, int frames) override {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i) outputs[c][i] = c < NInChansConnected() ? 2.0 * inputs[c][i] : 0.0;
  }
  void OnReset() override { ++resets; }
  int resets = 0;

 private:
  // Static because it runs for the base's constructor argument, before the object's own members
  // exist.
  static Config MakeConfig() {
    Config config;
    config.nParams = 2;
    return config;
  }
};

template <typename I, typename Table>
Table* Interface(IPlugVST3* plug, void*& self) {
  void* obj = nullptr;
  EXPECT_EQ(kResultOk, plug->queryInterface(I::iid.Data(), &obj));
  self = obj;
  return TableOf<Table>(obj);
}

// Drives the plug-in as a host does, but with C tables and C structs. Results are checked as well
// as slots, so a wrong layout can show in the values read back. The order counts: activation and
// setup come before process.
TEST(Abi, PlugInFunctionsThroughTheCTables) {
  auto* plug = new TwoParamPlug;
  void* self = nullptr;

  auto* component = Interface<IComponent, v3_component_cpp>(plug, self);
  v3_bus_info bus{};
  EXPECT_EQ(1, component->comp.get_bus_count(self, V3_AUDIO, V3_INPUT));
  // TwoParamPlug takes audio only, so no event bus is expected.
  EXPECT_EQ(0, component->comp.get_bus_count(self, V3_EVENT, V3_INPUT));
  ASSERT_EQ(V3_OK, component->comp.get_bus_info(self, V3_AUDIO, V3_OUTPUT, 0, &bus));
  EXPECT_EQ(2, bus.channel_count);
  EXPECT_EQ(V3_OK, component->comp.set_active(self, 1));
  // Exactly one: neither making the plug-in nor the queries before this reset it, and activation
  // does so once.
  EXPECT_EQ(1, plug->resets);
  component->unref(self);

  auto* processor = Interface<IAudioProcessor, v3_audio_processor_cpp>(plug, self);
  EXPECT_EQ(V3_TRUE, processor->proc.can_process_sample_size(self, V3_SAMPLE_64));
  v3_speaker_arrangement stereo = V3_SPEAKER_L | V3_SPEAKER_R, mono = V3_SPEAKER_M;
  EXPECT_EQ(V3_TRUE, processor->proc.set_bus_arrangements(self, &stereo, 1, &stereo, 1));
  // Refused with V3_FALSE; the stereo arrangement accepted above is the one the two-channel
  // process call uses.
  EXPECT_EQ(V3_FALSE, processor->proc.set_bus_arrangements(self, &mono, 1, &mono, 1));
  v3_process_setup setup{V3_REALTIME, V3_SAMPLE_32, 64, 48000.0};
  EXPECT_EQ(V3_OK, processor->proc.setup_processing(self, &setup));
  float left[4] = {1, 2, 3, 4}, right[4] = {-1, -2, -3, -4};
  float* channels[2] = {left, right};
  v3_audio_bus_buffers in{}, out{};
  in.num_channels = out.num_channels = 2;
  // Input and output share the same buffers, as hosts may do for in-place work, so an input sample
  // must be read before its place is overwritten. ProcessBlock deals in doubles while these are
  // floats, so the base converts on the way in and out.
  in.channel_buffers_32 = out.channel_buffers_32 = channels;
  v3_process_data data{};
  data.symbolic_sample_size = V3_SAMPLE_32;
  data.nframes = 4;
  data.num_input_buses = data.num_output_buses = 1;
  data.inputs = &in;
  data.outputs = &out;
  EXPECT_EQ(V3_OK, processor->proc.process(self, &data));
  // Last frame of each channel: 2 * 4 = 8 on the left and 2 * -4 = -8 on the right, which also
  // shows that the channels are not swapped.
  EXPECT_EQ(8.f, left[3]);
  EXPECT_EQ(-8.f, right[3]);
  processor->unref(self);

  auto* controller = Interface<IEditController, v3_edit_controller_cpp>(plug, self);
  // Two parameters of its own and a bypass that the base adds.
  EXPECT_EQ(3, controller->ctrl.get_parameter_count(self));
  v3_param_info info{};
  // This call goes by index, the ones below by id. For the plug-in's own two parameters the
  // numbers agree; the bypass sits at index 2 under id 65536.
  ASSERT_EQ(V3_OK, controller->ctrl.get_parameter_info(self, 2, &info));
  EXPECT_EQ(65536u, info.param_id);
  EXPECT_TRUE(info.flags & V3_PARAM_IS_BYPASS);
  // Mode stands at 1 in a range of 0 to 2, so 1 / 2 = 0.5.
  EXPECT_DOUBLE_EQ(0.5, controller->ctrl.get_parameter_normalised(self, 1));
  EXPECT_EQ(V3_OK, controller->ctrl.set_parameter_normalised(self, 0, 0.75));
  // -10 + 0.75 * 20 = 5.
  EXPECT_DOUBLE_EQ(5.0, controller->ctrl.normalised_parameter_to_plain(self, 0, 0.75));
  // 2 is the last of the three names' indexes, so it maps to 1.
  EXPECT_DOUBLE_EQ(1.0, controller->ctrl.plain_parameter_to_normalised(self, 1, 2.0));
  // This plug-in sets up no editor, so null is the expected answer.
  EXPECT_EQ(nullptr, controller->ctrl.create_view(self, "editor"));
  controller->unref(self);

  auto* units = Interface<IUnitInfo, v3_unit_information_cpp>(plug, self);
  v3_str_128 name{};
  EXPECT_EQ(1, units->unit.get_program_list_count(self));
  ASSERT_EQ(V3_OK, units->unit.get_program_name(self, 0, 0, name));
  EXPECT_EQ('D', name[0]);
  units->unref(self);

  // The test's own reference is the last one. 0 shows that each interface obtained above was given
  // back, and the plug-in must not be used after this.
  EXPECT_EQ(0u, plug->release());
}

#if defined(_WIN32)
TEST(Module, HandleIsThatOfTheModuleHoldingTheCode) {
  // GetModuleHandleA(nullptr) names the running executable; for code in a DLL the two handles
  // would differ.
  EXPECT_EQ(static_cast<void*>(GetModuleHandleA(nullptr)), ModuleHandle());  // linked into this program
}
#endif

}  // namespace
}  // namespace qm::vst3
