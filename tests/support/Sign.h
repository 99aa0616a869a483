#pragma once
// The sign of a comparison's result: -1, 0 or 1. Only the sign of lstrcmp and of a comparison
// handler's result means anything.

inline int Sign(int value)
{
    return (value > 0) - (value < 0);
}
