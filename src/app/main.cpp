#include <cstdio>

int main(int, char**) {
    std::puts("velloway " VELLOWAY_VERSION);
    return 0;
}
