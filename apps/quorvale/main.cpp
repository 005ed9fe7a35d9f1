// The game's executable.
#include "apps/quorvale/GameApp.h"

int main(int argc, char** argv) {
    return RunGame(argc, argv);
}
