// The workloads' random numbers and terrain, for the benchmarks: they live with the workload
// generators (tools/workloads), which the tests build without the benchmarks.
#pragma once

#include "tools/workloads/workload_random.h"
