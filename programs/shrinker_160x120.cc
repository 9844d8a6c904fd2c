// The program shrinker-160x120: the tool with the parameter set parameters_160x120.
#include "batch.h"
#include "conversion_parameters.h"

int main(int argc, char** argv) {
  run_shrinker(argc, argv, parameters_160x120);
}
