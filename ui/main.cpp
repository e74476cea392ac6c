#include <cstdio>

int main() {
  std::puts("LadleWix Converter: the windows are not built yet.");
  return 0;
}
