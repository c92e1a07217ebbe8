#pragma once

// Names of variables, functions and geometric objects. An SCName owns one
// AbstractName (plain, subscripted, derivative, second derivative, indexed)
// and deep-copies it; the kinds render themselves in every notation.
//
// Comparison results: 0 equal, 1 this name sorts after the other, 2 before.

#include <cstdint>

#include "base/CEString.h"

class SCMUIObject;
class SCName;
class SCWriteFile;
class SCReadFile;

class AbstractName {
public:
    AbstractName() = default;
    AbstractName(AbstractName const&) = default;
    AbstractName& operator=(AbstractName const&) = delete;
    virtual ~AbstractName() = default;

    virtual CEString AsString() const = 0;
    // AsString and AsCString appended to out.
    virtual void AppendString(CEString& out) const;
    virtual void AppendCString(CEString& out) const;
    // Algebra-system forms; index_form selects x[1] style subscripts over the
    // flat identifier x_1 style.
    virtual CEString AsMapleString(bool index_form) const;
    virtual CEString AsMathematicaString(bool index_form) const;
    virtual CEString AsMupadString(bool index_form) const;
    virtual CEString AsDeriveString(bool index_form) const;
    virtual CEString AsMaximaString(bool index_form) const;
    virtual CEString AsNSpireString(bool index_form) const;
    // Identifiers for generated source code.
    virtual CEString AsJavaString() const;
    virtual CEString AsCString() const;
    virtual CEString AsMatlabString() const;
    // The name as one identifier-like text, used inside composite names.
    virtual CEString AsMangledString() const;
    // Layout node: a subscript node for a subscripted name, else a text leaf
    // of the display text.
    virtual SCMUIObject AsMUIObject() const;
    virtual int Type() const = 0;
    // A MathML fragment: escaped text, or an msub element for a subscript.
    virtual CEString AsMathML() const;
    virtual bool IsSubscripted(CEString& base, CEString& subscript) const;
    // The primed name of a transformed object; owned by the caller.
    virtual AbstractName* CreateTransformedName() const = 0;
    virtual AbstractName* Clone() const = 0;
    virtual void Read(SCReadFile& file) = 0;
    virtual void Write(SCWriteFile& file) const = 0;
    virtual int Compare(AbstractName const* other) const = 0;
    // Replaces inner names equal to old_name; true when one was replaced.
    virtual bool ReplaceName(SCName const& old_name, SCName const& new_name);
    // The name of the derivative by variable; owned by the caller.
    virtual AbstractName* CreateDerivativeName(SCName const& variable) const;

    // Maps a three-way value (negative, zero, positive) to 2, 0, 1.
    int ConvertCompareResult(int three_way) const { return three_way < 0 ? 2 : three_way > 0 ? 1 : 0; }

protected:
    // Orders different kinds by kind code; 0 when the kinds agree.
    int CompareKinds(AbstractName const* other) const;
};

class StringName : public AbstractName {
public:
    StringName() = default;
    explicit StringName(CEString const& text) : m_text(text) {}

    CEString AsString() const override { return m_text; }
    void AppendString(CEString& out) const override { out += m_text; }
    void AppendCString(CEString& out) const override;
    CEString AsMapleString(bool index_form) const override;
    CEString AsMathematicaString(bool index_form) const override;
    CEString AsMupadString(bool index_form) const override;
    CEString AsDeriveString(bool index_form) const override;
    CEString AsMaximaString(bool index_form) const override;
    CEString AsNSpireString(bool index_form) const override;
    CEString AsJavaString() const override;
    CEString AsCString() const override;
    CEString AsMatlabString() const override;
    CEString AsMangledString() const override { return m_text; }
    int Type() const override { return 0; }
    CEString AsMathML() const override;
    AbstractName* CreateTransformedName() const override;
    AbstractName* Clone() const override { return new StringName(*this); }
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) const override;
    int Compare(AbstractName const* other) const override;

    CEString m_text;
};

class SubscriptName : public StringName {
public:
    SubscriptName() = default;
    SubscriptName(CEString const& base, CEString const& subscript) : StringName(base), m_subscript(subscript) {}

    CEString AsString() const override;
    // Through AsString and AsCString, not the plain name's text.
    void AppendString(CEString& out) const override { AbstractName::AppendString(out); }
    void AppendCString(CEString& out) const override { AbstractName::AppendCString(out); }
    CEString AsMapleString(bool index_form) const override;
    CEString AsMathematicaString(bool index_form) const override;
    CEString AsMupadString(bool index_form) const override;
    CEString AsDeriveString(bool index_form) const override;
    CEString AsMaximaString(bool index_form) const override;
    CEString AsNSpireString(bool index_form) const override;
    CEString AsJavaString() const override;
    CEString AsCString() const override;
    CEString AsMatlabString() const override;
    CEString AsMangledString() const override;
    SCMUIObject AsMUIObject() const override;
    int Type() const override { return 1; }
    CEString AsMathML() const override;
    bool IsSubscripted(CEString& base, CEString& subscript) const override;
    AbstractName* CreateTransformedName() const override;
    AbstractName* Clone() const override { return new SubscriptName(*this); }
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) const override;
    int Compare(AbstractName const* other) const override;

    CEString m_subscript;
};

class SCName {
public:
    SCName();
    // Splits "base[subscript]" into a subscripted name; any other text is plain.
    SCName(CEString const& text);
    SCName(CEString const& base, CEString const& subscript);
    SCName(SCName const& other);
    // Takes ownership.
    explicit SCName(AbstractName* name);
    SCName& operator=(SCName const& other);
    virtual ~SCName();

    virtual CEString AsString() const;
    int Compare(SCName const& other) const;
    bool operator==(SCName const& other) const { return Compare(other) == 0; }
    SCName CreateTransformedName() const;
    SCMUIObject AsMUIObject() const;
    // TeX text of the layout node.
    CEString AsTex() const;
    void Write(SCWriteFile& file) const;
    void Read(SCReadFile& file);

    AbstractName* GetAbstractName() const { return m_abstractName; }

    // Base and subscript of "base[subscript]": a "[" after the first
    // character, the last "]" after it with something between.
    static bool ShouldCreateSubscript(CEString const& text, CEString& base, CEString& subscript);

private:
    AbstractName* m_abstractName;
};

class DerivativeName : public AbstractName {
public:
    DerivativeName() = default;
    DerivativeName(SCName const& name, SCName const& variable) : m_name(name), m_variable(variable) {}

    CEString AsString() const override;
    int Type() const override { return 2; }
    AbstractName* CreateTransformedName() const override;
    AbstractName* Clone() const override { return new DerivativeName(*this); }
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) const override;
    int Compare(AbstractName const* other) const override;
    bool ReplaceName(SCName const& old_name, SCName const& new_name) override;
    AbstractName* CreateDerivativeName(SCName const& variable) const override;

    SCName m_name;
    SCName m_variable;
};

class SecondDerivativeName : public AbstractName {
public:
    SecondDerivativeName() = default;
    SecondDerivativeName(SCName const& name, SCName const& variable1, SCName const& variable2)
        : m_name(name), m_variable1(variable1), m_variable2(variable2) {}

    CEString AsString() const override;
    int Type() const override { return 3; }
    AbstractName* CreateTransformedName() const override;
    AbstractName* Clone() const override { return new SecondDerivativeName(*this); }
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) const override;
    int Compare(AbstractName const* other) const override;
    bool ReplaceName(SCName const& old_name, SCName const& new_name) override;

    SCName m_name;
    SCName m_variable1;
    SCName m_variable2;
};

class IndexedName : public AbstractName {
public:
    IndexedName() = default;
    IndexedName(SCName const& name, int32_t index) : m_name(name), m_index(index) {}

    CEString AsString() const override;
    int Type() const override { return 4; }
    AbstractName* CreateTransformedName() const override;
    AbstractName* Clone() const override { return new IndexedName(*this); }
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) const override;
    int Compare(AbstractName const* other) const override;

    SCName m_name;
    int32_t m_index = 0;
};
