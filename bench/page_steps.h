#pragma once
// The steps of showing a page, one call each, for benchmarks that share out a larger operation: "parse" (the
// tree builder), "layout" (the parsed page at the width) and "paint" (its first screen on a picture).
#include "bench_support.h"

#include <string>
#include <vector>

namespace page_steps {

std::vector<bench_support::TNamedCall> ParseLayOutPaintSteps(const std::string& page, int width, int height);

} // namespace page_steps
