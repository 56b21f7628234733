// System: the basic types every other unit stands on.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace vcl {

/// The VCL's 8-bit string, with value semantics. Text is UTF-8; lengths
/// and positions count bytes, not characters.
using String = std::string;

using Integer = std::int32_t;    ///< A signed 32-bit integer.
using Cardinal = std::uint32_t;  ///< An unsigned 32-bit integer.
using Int64 = std::int64_t;      ///< A signed 64-bit integer.
using Byte = std::uint8_t;       ///< An unsigned 8-bit integer.
using Word = std::uint16_t;      ///< An unsigned 16-bit integer.
using LongInt = std::int32_t;    ///< A signed 32-bit integer (the same type as Integer).

/// A set over an enumeration whose ordinals run from 0 to N - 1: bit n stands
/// for ordinal n, so the set's raw bits are exactly what a VCL set stores.
///
/// A value outside 0 .. N - 1 is never a member: Include and Exclude ignore
/// it and Contains says false. N is at most 64; the bits are kept in the
/// smallest unsigned type that holds N of them.
///
/// @tparam Enum the enumeration (scoped or not) whose values are the members.
/// @tparam N the number of ordinals, 1 to 64.
template <typename Enum, unsigned N>
class Set {
    static_assert(N <= 64, "a set holds at most 64 ordinals");
    using Bits = std::conditional_t<
        (N <= 8), std::uint8_t,
        std::conditional_t<(N <= 16), std::uint16_t, std::conditional_t<(N <= 32), std::uint32_t, std::uint64_t>>>;

public:
    /// The empty set.
    constexpr Set() = default;
    /// The set of these members; values outside 0 .. N - 1 are left out.
    constexpr Set(std::initializer_list<Enum> members) {
        for (Enum e : members) Include(e);
    }

    /// The set whose raw bits are these, as a VCL set stores them; bits
    /// above N - 1 are dropped.
    static constexpr Set FromBits(Bits bits) {
        Set s;
        s.FBits = static_cast<Bits>(bits & Mask());
        return s;
    }
    /// The raw bits: bit n is set when ordinal n is a member.
    constexpr Bits ToBits() const { return FBits; }

    /// True when e is a member; false for a value outside 0 .. N - 1.
    constexpr bool Contains(Enum e) const { return Valid(e) && (FBits & Bit(e)) != 0; }
    /// Adds e (nothing for a value outside 0 .. N - 1); returns this set.
    constexpr Set& Include(Enum e) {
        if (Valid(e)) FBits = static_cast<Bits>(FBits | Bit(e));
        return *this;
    }
    /// Removes e (nothing for a value outside 0 .. N - 1); returns this set.
    constexpr Set& Exclude(Enum e) {
        if (Valid(e)) FBits = static_cast<Bits>(FBits & ~Bit(e));
        return *this;
    }
    /// Removes every member.
    constexpr void Clear() { FBits = 0; }
    /// True when the set has no member.
    constexpr bool Empty() const { return FBits == 0; }

    /// The union: the members of either set.
    constexpr Set operator+(Set other) const { return FromBits(FBits | other.FBits); }
    /// The difference: the members of this set that are not in other.
    constexpr Set operator-(Set other) const { return FromBits(FBits & ~other.FBits); }
    /// The intersection: the members of both sets.
    constexpr Set operator*(Set other) const { return FromBits(FBits & other.FBits); }
    /// Two sets are equal when they have the same members.
    constexpr bool operator==(const Set&) const = default;

private:
    static constexpr bool Valid(Enum e) {
        auto n = static_cast<long long>(e);
        return n >= 0 && n < static_cast<long long>(N);
    }
    static constexpr Bits Bit(Enum e) { return static_cast<Bits>(Bits{1} << static_cast<unsigned>(e)); }
    static constexpr Bits Mask() {
        return N == sizeof(Bits) * 8 ? static_cast<Bits>(~Bits{0}) : static_cast<Bits>((Bits{1} << N) - 1);
    }
    Bits FBits = 0;
};

/// The root of the class tree. Components and controls derive from it through
/// TPersistent; a plain TObject is also what event handlers receive as Sender.
///
/// Objects have identity: they are neither copied nor assigned, and are
/// freed through a pointer to any base (the destructor is virtual).
class TObject {
public:
    /// An object with no state.
    TObject() = default;
    /// Not copyable: an object is one thing, referred to by pointer.
    TObject(const TObject&) = delete;
    /// Not assignable.
    TObject& operator=(const TObject&) = delete;
    /// Virtual, so that deleting through any base frees the whole object.
    virtual ~TObject() = default;
};

/// Frees an object and clears the reference, as the VCL's FreeAndNil does.
/// The reference is cleared before the object is deleted, so a destructor
/// that looks at it sees nullptr. A null reference is allowed and does
/// nothing.
template <typename T>
void FreeAndNil(T*& object) {
    T* doomed = object;
    object = nullptr;
    delete doomed;
}

}  // namespace vcl
