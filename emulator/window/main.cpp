#include <cstdio>

int main() {
    std::puts("Velkor");
    return 0;
}
