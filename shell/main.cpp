#include "shell/production.h"

int main() { return runProduction(); }
