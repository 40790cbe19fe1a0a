// Test library: a shared object without the suite's export table.
extern "C" int plain_function() { return 7; }
