// System: the basic types every other unit stands on.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace vcl {

// The VCL's 8-bit string, with value semantics. Text is UTF-8.
using String = std::string;

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using Byte = std::uint8_t;
using Word = std::uint16_t;
using LongInt = std::int32_t;

// A set over an enumeration whose ordinals run from 0 to N - 1: bit n stands
// for ordinal n, so the set's raw bits are exactly what a VCL set stores.
template <typename Enum, unsigned N>
class Set {
    static_assert(N <= 64, "a set holds at most 64 ordinals");
    using Bits = std::conditional_t<
        (N <= 8), std::uint8_t,
        std::conditional_t<(N <= 16), std::uint16_t, std::conditional_t<(N <= 32), std::uint32_t, std::uint64_t>>>;

public:
    constexpr Set() = default;
    constexpr Set(std::initializer_list<Enum> members) {
        for (Enum e : members) Include(e);
    }

    static constexpr Set FromBits(Bits bits) {
        Set s;
        s.FBits = static_cast<Bits>(bits & Mask());
        return s;
    }
    constexpr Bits ToBits() const { return FBits; }

    constexpr bool Contains(Enum e) const { return Valid(e) && (FBits & Bit(e)) != 0; }
    constexpr Set& Include(Enum e) {
        if (Valid(e)) FBits = static_cast<Bits>(FBits | Bit(e));
        return *this;
    }
    constexpr Set& Exclude(Enum e) {
        if (Valid(e)) FBits = static_cast<Bits>(FBits & ~Bit(e));
        return *this;
    }
    constexpr void Clear() { FBits = 0; }
    constexpr bool Empty() const { return FBits == 0; }

    constexpr Set operator+(Set other) const { return FromBits(FBits | other.FBits); }
    constexpr Set operator-(Set other) const { return FromBits(FBits & ~other.FBits); }
    constexpr Set operator*(Set other) const { return FromBits(FBits & other.FBits); }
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

// The root of the class tree. Components and controls derive from it through
// TPersistent; a plain TObject is also what event handlers receive as Sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// Frees an object and clears the reference, as the VCL's FreeAndNil does.
template <typename T>
void FreeAndNil(T*& object) {
    T* doomed = object;
    object = nullptr;
    delete doomed;
}

}  // namespace vcl
