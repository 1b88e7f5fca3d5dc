// zanth-table-schema: writes the tables' schema (TableSchemaJson.h) to the file given,
// at build time, for zanth-plot and the installed share/zanth/tables.json.
#include <cstdio>
#include <string>

#include "results/TableSchemaJson.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zanth-table-schema FILE.json\n", stderr);
    return 2;
  }
  const std::string json = zanth::results::TablesSchemaJson();
  std::FILE* file = std::fopen(argv[1], "wb");
  const bool written =
      file != nullptr && std::fwrite(json.data(), 1, json.size(), file) == json.size();
  if (file == nullptr || std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "zanth-table-schema: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
