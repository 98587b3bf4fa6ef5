/*
 * Runs script text and calls script functions in one Duktape heap, turning script errors into a
 * false result with the text kept. Evaluation compiles a text, or fetches its compiled form from
 * the process-wide cache or the heap's stash, and then runs it. A call looks up a dotted path,
 * pushes the arguments and finishes in a protected call. These paths leave the value stack as they
 * found it, except after a fatal error, which empties it. The error observer and the cache of
 * compiled texts are shared by all heaps.
 */
#include "framework/script/script_heap.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace qm {
namespace {

// Atomic because it is shared by the whole process and may be replaced while heaps are in use;
// null means that nobody listens.
std::atomic<ScriptHeap::ErrorObserver> gObserver{nullptr};

// Duktape's fatal errors (out of memory, internal faults) must not return. Throwing unwinds to the
// protected call that entered the heap, with C++ destructors run on the way.
void OnFatal(void* /*udata*/, const char* message) {
  throw std::runtime_error(message ? message : "fatal script error");
}

// Compiled forms of shared texts, by file name and text. Bytecode depends only on the text, so
// one heap's compilation serves every other heap of the process.
class CompiledTexts {
 public:
  static CompiledTexts& Get() {
    static CompiledTexts texts;
    return texts;
  }
  bool Find(std::string_view source, std::string_view fileName, std::string& bytecode) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto range = mEntries.equal_range(KeyOf(source, fileName));
    for (auto it = range.first; it != range.second; ++it) {
      // The key is only a hash, so different texts can share it; comparing the full text and name
      // keeps a collision from running the wrong script.
      if (it->second.source == source && it->second.fileName == fileName) {
        // Copied out so that the lock is not held while the caller loads and runs the code.
        bytecode = it->second.bytecode;
        return true;
      }
    }
    return false;
  }
  void Keep(std::string_view source, std::string_view fileName, std::string bytecode) {
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.emplace(KeyOf(source, fileName), Entry{std::string(source), std::string(fileName), std::move(bytecode)});
  }

 private:
  struct Entry {
    std::string source, fileName, bytecode;
  };
  static size_t KeyOf(std::string_view source, std::string_view fileName) {
    // The shift keeps the two hashes from cancelling out: without it, a text equal to its file
    // name would always get key 0.
    return std::hash<std::string_view>{}(source) ^ (std::hash<std::string_view>{}(fileName) << 1);
  }
  std::mutex mMutex;
  std::unordered_multimap<size_t, Entry> mEntries;
};

// The 0xFF prefix marks a hidden Duktape key, out of reach of script code.
std::string HiddenKey(std::string_view key) {
  std::string hidden(1, '\xFF');
  hidden.append(key);
  return hidden;
}

}  // namespace

ScriptHeap::ScriptHeap(std::string label) : mLabel(std::move(label)) {
  // On failure this returns null, which Guarded and the other entry points check before touching
  // the heap.
  mCtx = duk_create_heap(nullptr, nullptr, nullptr, nullptr, OnFatal);
}

ScriptHeap::~ScriptHeap() {
  if (mCtx) duk_destroy_heap(mCtx);
}

void ScriptHeap::SetErrorObserver(ErrorObserver observer) { gObserver.store(observer); }

void ScriptHeap::ReportError(std::string_view label, std::string_view error) {
  if (auto observer = gObserver.load()) observer(label, error);
}

// Leaves the value on the stack for the caller to pop, possibly converted to a string.
void ScriptHeap::KeepError(int stackIndex) {
  duk_context* ctx = mCtx;
  // Prefer the stack trace where the value is an Error; fall back to its string form.
  if (duk_is_error(ctx, stackIndex)) {
    duk_get_prop_string(ctx, stackIndex, "stack");
    if (duk_is_string(ctx, -1)) {
      mLastError = duk_get_string(ctx, -1);
      duk_pop(ctx);
    } else {
      // Popped before the fallback reads the value: callers pass -1, which would otherwise name
      // the unusable "stack" property instead of the error.
      duk_pop(ctx);
      mLastError = duk_safe_to_string(ctx, stackIndex);
    }
  } else {
    mLastError = duk_safe_to_string(ctx, stackIndex);
  }
  if (auto observer = gObserver.load()) observer(mLabel, mLastError);
}

bool ScriptHeap::Eval(std::string_view source, std::string_view fileName) {
  std::string ignored;
  return EvalToString(source, ignored, fileName);
}

void ScriptHeap::KeepFatal(const std::exception& e) {
  mLastError = e.what();
  if (auto observer = gObserver.load()) observer(mLabel, mLastError);
  // A fatal error can strike between any two pushes, so what is left on the stack is unknown and
  // all of it goes.
  duk_set_top(mCtx, 0);
}

bool ScriptHeap::RunCompiled(std::string& result) {
  // Leaves exactly one value, the result or the error, so the single pop below fits both outcomes.
  const bool ok = duk_pcall(mCtx, 0) == DUK_EXEC_SUCCESS;
  if (ok) {
    result = duk_safe_to_string(mCtx, -1);
  } else {
    KeepError(-1);
  }
  duk_pop(mCtx);
  return ok;
}

bool ScriptHeap::Compile(std::string_view source, std::string_view fileName) {
  duk_push_lstring(mCtx, source.data(), source.size());
  duk_push_lstring(mCtx, fileName.data(), fileName.size());
  // Takes the source and file name off the stack and leaves either the function or the error. Eval
  // mode makes the value of the last statement the result.
  if (duk_pcompile(mCtx, DUK_COMPILE_EVAL) == 0) return true;
  KeepError(-1);
  duk_pop(mCtx);
  return false;
}

bool ScriptHeap::EvalToString(std::string_view source, std::string& result, std::string_view fileName) {
  return Guarded([&] { return Compile(source, fileName) && RunCompiled(result); });
}

bool ScriptHeap::EvalShared(std::string_view source, std::string_view fileName) {
  return Guarded([&] {
    std::string bytecode, ignored;
    CompiledTexts& texts = CompiledTexts::Get();
    if (texts.Find(source, fileName, bytecode)) {
      void* buffer = duk_push_fixed_buffer(mCtx, bytecode.size());
      std::memcpy(buffer, bytecode.data(), bytecode.size());
      // Replaces the bytecode buffer on the stack with a function that belongs to this heap.
      duk_load_function(mCtx);
      return RunCompiled(ignored);
    }
    if (!Compile(source, fileName)) return false;
    // Dumping turns the function on top into bytecode, so a duplicate is dumped and the original
    // stays below to be run.
    duk_dup_top(mCtx);
    duk_dump_function(mCtx);
    duk_size_t size = 0;
    const auto* data = static_cast<const char*>(duk_get_buffer(mCtx, -1, &size));
    // The bytes are copied before the pop, after which Duktape may free the buffer.
    texts.Keep(source, fileName, std::string(data, size));
    duk_pop(mCtx);
    return RunCompiled(ignored);
  });
}

bool ScriptHeap::EvalKept(std::string_view source, std::string_view fileName) {
  return Guarded([&] {
    std::string key = HiddenKey("kept:");
    // The zero byte separates name and text, so that "ab" with "c" and "a" with "bc" get different
    // keys. An entry lives as long as the heap, and each different text adds one.
    key.append(fileName).append(1, '\0').append(source);
    std::string ignored;
    duk_push_global_stash(mCtx);
    if (!duk_get_prop_lstring(mCtx, -1, key.data(), key.size())) {
      duk_pop(mCtx);
      if (!Compile(source, fileName)) {
        duk_pop(mCtx);
        return false;
      }
      duk_dup_top(mCtx);
      // The stack is stash, function, function here; the put takes the upper one, and removing the
      // stash below leaves just the function to run.
      duk_put_prop_lstring(mCtx, -3, key.data(), key.size());
    }
    duk_remove(mCtx, -2);
    return RunCompiled(ignored);
  });
}

bool ScriptHeap::ApplyGlobal(std::string_view name, std::string_view argsJson) {
  return Guarded([&] {
    duk_push_lstring(mCtx, name.data(), name.size());
    duk_push_lstring(mCtx, argsJson.data(), argsJson.size());
    // Duktape runs a safe call in the caller's stack frame, so the fixed indices 0 to 5 below hold
    // only if the value stack was empty on entry. One value comes back in every case: undefined on
    // success, the error otherwise.
    const bool ok = duk_safe_call(
                        mCtx,
                        [](duk_context* ctx, void*) -> duk_ret_t {
                          // Stack: name, arguments text; then global, function, this, arguments.
                          duk_push_global_object(ctx);
                          duk_dup(ctx, 0);
                          duk_get_prop(ctx, 2);
                          if (!duk_is_function(ctx, 3)) return 0;
                          duk_push_global_object(ctx);
                          duk_dup(ctx, 1);
                          duk_json_decode(ctx, 5);
                          if (!duk_is_array(ctx, 5)) return duk_type_error(ctx, "arguments are not an array");
                          const auto count = static_cast<duk_idx_t>(duk_get_length(ctx, 5));
                          // The array may hold more elements than the stack has spare room for.
                          duk_require_stack(ctx, count);
                          for (duk_idx_t i = 0; i < count; ++i) duk_get_prop_index(ctx, 5, static_cast<duk_uarridx_t>(i));
                          // The arguments must follow `this` directly, so the array goes once its
                          // elements are pushed.
                          duk_remove(ctx, 5);
                          duk_call_method(ctx, count);
                          return 0;
                        },
                        nullptr, 2, 1) == DUK_EXEC_SUCCESS;
    if (!ok) KeepError(-1);
    duk_pop(mCtx);
    return ok;
  });
}

// Keeps two values while walking, the owner and the current one. For "RT.tick" the stack goes from
// global, global to global, RT, then global, RT, tick, and ends as tick, RT, the order
// duk_pcall_method expects.
bool ScriptHeap::PushCallable(std::string_view path) {
  duk_idx_t base = duk_get_top(mCtx);
  duk_push_global_object(mCtx);  // `this` of a top-level function
  duk_push_global_object(mCtx);
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    const std::string_view name = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    // Reading a property of undefined or null would throw, and no protected call is active here,
    // so the walk stops instead.
    if (!duk_is_object_coercible(mCtx, -1)) break;
    duk_get_prop_lstring(mCtx, -1, name.data(), name.size());
    if (dot == std::string_view::npos) {
      if (!duk_is_function(mCtx, -1)) break;
      // Stack: base.. global, owner, fn  ->  fn, owner
      duk_swap_top(mCtx, -2);
      duk_remove(mCtx, -3);
      return true;
    }
    duk_remove(mCtx, -2);
    start = dot + 1;
  }
  duk_set_top(mCtx, base);
  return false;
}

bool ScriptHeap::HasFunction(std::string_view path) {
  if (!mCtx) return false;
  duk_idx_t base = duk_get_top(mCtx);
  const bool found = PushCallable(path);
  duk_set_top(mCtx, base);
  return found;
}

// Pushes exactly one value whatever the text holds, since FinishCall relies on the argument count.
void ScriptHeap::Push(JsonArg v) {
  duk_push_lstring(mCtx, v.text.data(), v.text.size());
  // A malformed text becomes undefined rather than an error out of an unprotected call.
  if (duk_safe_call(
          mCtx, [](duk_context* ctx, void*) -> duk_ret_t {
            duk_json_decode(ctx, -1);
            return 1;
          },
          nullptr, 1, 1) != DUK_EXEC_SUCCESS) {
    duk_pop(mCtx);
    duk_push_undefined(mCtx);
  }
}

bool ScriptHeap::FinishCall(int nargs, std::string* result) {
  return Guarded([&] {
    // Consumes the function, `this` and the arguments, so nargs must equal the number of values
    // pushed after PushCallable.
    const bool ok = duk_pcall_method(mCtx, nargs) == DUK_EXEC_SUCCESS;
    if (ok) {
      if (result) *result = duk_safe_to_string(mCtx, -1);
    } else {
      KeepError(-1);
    }
    duk_pop(mCtx);
    return ok;
  });
}

void ScriptHeap::BindNative(const char* name, duk_c_function fn, duk_idx_t nargs) {
  if (!mCtx) return;
  duk_push_global_object(mCtx);
  duk_push_c_function(mCtx, fn, nargs);
  duk_put_prop_string(mCtx, -2, name);
  duk_pop(mCtx);
}

// Only the address is stored; the heap does not own the object, which must outlive its use by
// natives.
void ScriptHeap::SetStashPointer(std::string_view key, void* pointer) {
  if (!mCtx) return;
  const std::string hidden = HiddenKey(key);
  duk_push_global_stash(mCtx);
  duk_push_pointer(mCtx, pointer);
  duk_put_prop_lstring(mCtx, -2, hidden.data(), hidden.size());
  duk_pop(mCtx);
}

// Static, so that a native, which receives only the context, can find its C++ object. A missing
// key or a value that is no pointer gives null.
void* ScriptHeap::StashPointer(duk_context* ctx, std::string_view key) {
  const std::string hidden = HiddenKey(key);
  duk_push_global_stash(ctx);
  duk_get_prop_lstring(ctx, -1, hidden.data(), hidden.size());
  void* pointer = duk_get_pointer(ctx, -1);
  duk_pop_2(ctx);
  return pointer;
}

}  // namespace qm
