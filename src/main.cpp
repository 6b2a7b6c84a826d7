#include <cstdio>

int main() {
  std::puts("Cantiva");
  return 0;
}
