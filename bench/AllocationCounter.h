#pragma once

// Heap allocations made through operator new in this program so far; the
// benchmarks subtract two readings to count what their steady frames make.
long long allocationCount();
