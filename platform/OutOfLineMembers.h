#pragma once
// The special members of a large class of values, declared in the class and defaulted once in
// its .cpp, so that the making, copying, moving and dropping of some hundred members is
// compiled in one unit instead of again in every unit that makes or copies one. They do what
// the compiler's own would, member by member, every member from its initialiser; the class
// must be one whose own would not throw on making or moving (only its copies allocate).
//
//   struct Big { ...; SKM_OUT_OF_LINE_MEMBERS(Big); };     // in the header
//   SKM_DEFAULT_OUT_OF_LINE_MEMBERS(Big)                   // in its .cpp, in its namespace
#define SKM_OUT_OF_LINE_MEMBERS(T) \
    T() noexcept;                  \
    T(const T&);                   \
    T(T&&) noexcept;               \
    T& operator=(const T&);        \
    T& operator=(T&&) noexcept;    \
    ~T()

#define SKM_DEFAULT_OUT_OF_LINE_MEMBERS(T)          \
    T::T() noexcept = default;                      \
    T::T(const T&) = default;                       \
    T::T(T&&) noexcept = default;                   \
    T& T::operator=(const T&) = default;            \
    T& T::operator=(T&&) noexcept = default;        \
    T::~T() = default;
