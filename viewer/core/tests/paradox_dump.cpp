// Prints a Paradox table as pxlib reads it: the field names, then one line
// per record with each number ("-" for an empty field). For the table
// export's test.
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  PX_boot();
  pxdoc_t* doc = PX_new();
  if (!doc || PX_open_file(doc, argv[1]) < 0) return 1;
  const int fields = PX_get_num_fields(doc);
  int recordSize = 0;
  for (int i = 0; i < fields; ++i) {
    pxfield_t* f = PX_get_field(doc, i);
    std::printf("%s%s", i ? "|" : "", f->px_fname);
    recordSize += f->px_flen;
  }
  std::printf("\n");
  std::vector<char> record(static_cast<std::size_t>(recordSize));
  for (int r = 0; r < PX_get_num_records(doc); ++r) {
    if (!PX_get_record(doc, r, record.data())) return 1;
    int offset = 0;
    for (int i = 0; i < fields; ++i) {
      pxfield_t* f = PX_get_field(doc, i);
      double v = 0;
      if (PX_get_data_double(doc, record.data() + offset, f->px_flen, &v) > 0)
        std::printf("%s%g", i ? "|" : "", v);
      else
        std::printf("%s-", i ? "|" : "");
      offset += f->px_flen;
    }
    std::printf("\n");
  }
  PX_close(doc);
  PX_delete(doc);
  PX_shutdown();
  return 0;
}
