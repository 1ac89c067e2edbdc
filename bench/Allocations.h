// Every benchmark can count the allocations an operation makes: the program replaces the
// global operator new with a counting one.
#pragma once

long AllocationCount();
