#pragma once

// An ordering of T: Compare(x, y) is negative when x comes first, positive when y does, zero when
// they are equal. Usable as a callable too.
template <class T>
class IComparer {
public:
    virtual ~IComparer() = default;
    virtual int Compare(const T& x, const T& y) const = 0;
    int operator()(const T& x, const T& y) const { return Compare(x, y); }
};
