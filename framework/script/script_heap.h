#pragma once
// One small owner of a Duktape heap: evaluate, call, bind a native. Every heap is used on the UI
// thread only. Errors are caught and kept as text; nothing here reports them to the user, but a
// process-wide observer lets tests fail on any of them.

#include <duktape.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace qm {

// A JSON text pushed as the decoded value rather than as a string.
struct JsonArg {
  std::string_view text;
};

class ScriptHeap {
 public:
  // Called with the heap's label and the error text of every caught script error.
  using ErrorObserver = void (*)(std::string_view label, std::string_view error);

  explicit ScriptHeap(std::string label = "script");
  ~ScriptHeap();
  ScriptHeap(const ScriptHeap&) = delete;
  ScriptHeap& operator=(const ScriptHeap&) = delete;

  // False when the heap could not be created; every other call is then a no-op that fails.
  bool Valid() const { return mCtx != nullptr; }
  duk_context* Context() const { return mCtx; }
  const std::string& LastError() const { return mLastError; }
  const std::string& Label() const { return mLabel; }

  // Protected evaluation of source text; false on a compile or run-time error.
  bool Eval(std::string_view source, std::string_view fileName = "eval");
  // As Eval, and leaves the result coerced to a string in `result`.
  bool EvalToString(std::string_view source, std::string& result, std::string_view fileName = "eval");
  // As Eval, for a text that many heaps run (a panel script, the prelude): it is compiled once per
  // process, and every heap after the first loads the compiled form instead of parsing it again.
  // A text that does not compile is not kept, so each heap reports its error as Eval does.
  bool EvalShared(std::string_view source, std::string_view fileName = "eval");

  // As Eval, for a text this heap runs again and again (a control's strip snippet): compiled at
  // its first run and kept in the heap. A text that does not compile is not kept.
  bool EvalKept(std::string_view source, std::string_view fileName = "eval");

  // Protected call of the global function `name`, with the global object as `this` and the
  // elements of the JSON array `argsJson` as its arguments. True, and nothing called, when `name`
  // is no function; false, with the error kept, when the text is no array or the call throws.
  bool ApplyGlobal(std::string_view name, std::string_view argsJson);

  // Protected call of the function at a dotted global path ("RT.tick", "paint") with `this`
  // bound to its owner object. Arguments may be numbers, bools, strings or JsonArg. False when
  // the path is not a function or the call throws. `result`, when given, receives the result
  // coerced to a string.
  template <typename... Args>
  bool Call(std::string_view path, const Args&... args) {
    return CallWithResult(path, nullptr, args...);
  }
  template <typename... Args>
  bool CallWithResult(std::string_view path, std::string* result, const Args&... args) {
    if (!mCtx || !PushCallable(path)) return false;
    (Push(args), ...);
    return FinishCall(static_cast<int>(sizeof...(Args)), result);
  }
  // True when the dotted path names a function.
  bool HasFunction(std::string_view path);

  // Registers a native function as a global property.
  void BindNative(const char* name, duk_c_function fn, duk_idx_t nargs);
  // Stores a pointer under a hidden key (0xFF prefix) of the global stash, and reads it back.
  void SetStashPointer(std::string_view key, void* pointer);
  static void* StashPointer(duk_context* ctx, std::string_view key);

  static void SetErrorObserver(ErrorObserver observer);
  // Hands an error that a script caught and swallowed on its own to the observer, if any.
  static void ReportError(std::string_view label, std::string_view error);

 private:
  void Push(double v) { duk_push_number(mCtx, v); }
  void Push(int v) { duk_push_int(mCtx, v); }
  void Push(bool v) { duk_push_boolean(mCtx, v); }
  void Push(const char* v) { duk_push_string(mCtx, v); }
  void Push(std::string_view v) { duk_push_lstring(mCtx, v.data(), v.size()); }
  void Push(const std::string& v) { duk_push_lstring(mCtx, v.data(), v.size()); }
  void Push(JsonArg v);

  // Leaves [function, this] on the stack and returns true, or leaves nothing and returns false.
  bool PushCallable(std::string_view path);
  bool FinishCall(int nargs, std::string* result);
  // Compiles source text as eval code and leaves the function on the stack; false, with the
  // error kept and nothing left, when it does not compile.
  bool Compile(std::string_view source, std::string_view fileName);
  // Runs the function on the top of the stack as eval code and pops it; false on a throw.
  bool RunCompiled(std::string& result);
  void KeepFatal(const std::exception& e);
  // Runs `body` against a valid heap; a fatal script error thrown out of it is kept and reported,
  // the value stack emptied and false returned, as for any failed evaluation.
  template <typename Body>
  bool Guarded(Body&& body) {
    if (!mCtx) return false;
    try {
      return body();
    } catch (const std::exception& e) {
      KeepFatal(e);
      return false;
    }
  }
  void KeepError(int stackIndex);

  duk_context* mCtx = nullptr;
  std::string mLabel;
  std::string mLastError;
};

}  // namespace qm
