#include <cstdio>

int main() {
    std::fprintf(stderr, "scaffle95: the game window is not built yet.\n");
    return 1;
}
