// The entry of both programs; SHRINKER_PARAMETERS names the build's parameter set.
#include "batch.h"
#include "conversion_parameters.h"

#ifndef SHRINKER_PARAMETERS
#error "SHRINKER_PARAMETERS must name a conversion parameter set"
#endif

int main(int argc, char** argv) {
  run_shrinker(argc, argv, SHRINKER_PARAMETERS);
}
