// The program shrinker-70x90: the tool with the parameter set parameters_70x90.
#include "batch.h"
#include "conversion_parameters.h"

int main(int argc, char** argv) {
  run_shrinker(argc, argv, parameters_70x90);
}
