// The patch writer of the build: runs a device's patch script after the builder vocabulary in
// a script heap and writes the JSON document the script built, with a depfile naming every
// file the script read, so that editing any of them rebuilds the document.
//
//   qm_patchgen builder.js script.js out.json [out.d]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/script/script_heap.h"

namespace {

namespace fs = std::filesystem;

struct Run {
  fs::path scriptDir;
  std::vector<fs::path> inputs;
};

bool ReadFile(const fs::path& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  text = buffer.str();
  return true;
}

// read(path): a file next to the script, as text.
duk_ret_t ReadNative(duk_context* ctx) {
  Run& run = *static_cast<Run*>(qm::ScriptHeap::StashPointer(ctx, "run"));
  const fs::path path = run.scriptDir / duk_to_string(ctx, 0);
  std::string text;
  if (!ReadFile(path, text)) return duk_error(ctx, DUK_ERR_ERROR, "cannot read %s", path.string().c_str());
  run.inputs.push_back(path);
  duk_push_lstring(ctx, text.data(), text.size());
  return 1;
}

std::string DepfilePath(const fs::path& path) {
  std::string out;
  for (char c : path.generic_string()) {
    if (c == ' ' || c == '#' || c == '$') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: qm_patchgen builder.js script.js out.json [out.d]\n";
    return 2;
  }
  const fs::path builderPath = argv[1], scriptPath = argv[2], outPath = argv[3];
  Run run{scriptPath.parent_path(), {builderPath, scriptPath}};

  std::string builder, script;
  if (!ReadFile(builderPath, builder) || !ReadFile(scriptPath, script)) {
    std::cerr << "qm_patchgen: cannot read " << builderPath << " or " << scriptPath << "\n";
    return 1;
  }
  qm::ScriptHeap heap("patchgen");
  heap.SetStashPointer("run", &run);
  heap.BindNative("read", ReadNative, 1);
  std::string document;
  if (!heap.Eval(builder, builderPath.filename().string()) || !heap.Eval(script, scriptPath.filename().string()) ||
      !heap.CallWithResult("__patchText", &document)) {
    std::cerr << scriptPath.string() << ": " << heap.LastError() << "\n";
    return 1;
  }

  std::ofstream out(outPath, std::ios::binary);
  out << document;
  if (!out.flush()) {
    std::cerr << "qm_patchgen: cannot write " << outPath << "\n";
    return 1;
  }
  if (argc == 5) {
    std::ofstream dep(argv[4], std::ios::binary);
    dep << DepfilePath(outPath) << ":";
    for (const fs::path& input : run.inputs) dep << " " << DepfilePath(input);
    dep << "\n";
  }
  return 0;
}
