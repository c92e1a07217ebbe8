#include "base/SCName.h"

#include "base/Downcast.h"
#include "base/SCFile.h"
#include "base/SCNameConverters.h"

namespace {

int CompareText(AbstractName const& self, CEString const& a, CEString const& b) {
    return self.ConvertCompareResult(a.compare(b));
}

// Text safe inside a MathML element: only the markup characters change, so
// primed names keep their apostrophe.
CEString EscapeMathML(CEString const& text) {
    CEString out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += CEString("&amp;"); break;
        case L'<': out += CEString("&lt;"); break;
        case L'>': out += CEString("&gt;"); break;
        default: out.push_back(c);
        }
    }
    return out;
}

CEString Maple(CEString const& text) { return MapleUnicodeConverter().UnicodeToAlgebraSystem(text); }
CEString Mupad(CEString const& text) { return MupadUnicodeConverter().UnicodeToAlgebraSystem(text); }
CEString Derive(CEString const& text) { return DeriveUnicodeConverter().UnicodeToAlgebraSystem(text); }
CEString Maxima(CEString const& text) { return MaximaUnicodeConverter().UnicodeToAlgebraSystem(text); }

// MuPAD writes Greek letters as `&name;`; an identifier wants the bare name.
CEString Unquoted(CEString const& text) {
    CEString t = text;
    if (t.size() >= 2 && t[0] == L'`' && t[1] == L'&') {
        CEString rest = t.substr(2);
        size_t n = rest.size();
        if (n >= 2 && rest[n - 2] == L';' && rest[n - 1] == L'`') return rest.substr(0, n - 2);
    }
    return t;
}

// A composite name nested deeper than any writer nests them only comes from
// a malformed buffer: it fails the stream.
struct ReadDepthGuard : SCReadDepthGuard {
    explicit ReadDepthGuard(SCReadFile& file) : SCReadDepthGuard(file, SCReadFile::nesting_name) {
        if (!Entered()) file.Fail();
    }
};

CEString FromInt(int32_t i) { return CEString(std::to_wstring(i)); }

} // namespace

// ---- AbstractName defaults --------------------------------------------------------

CEString AbstractName::AsMapleString(bool) const { return Maple(AsString()); }
CEString AbstractName::AsMathematicaString(bool) const { return AsString(); }
CEString AbstractName::AsMupadString(bool) const { return Mupad(AsString()); }
CEString AbstractName::AsDeriveString(bool) const { return Derive(AsString()); }
CEString AbstractName::AsMaximaString(bool) const { return Maxima(AsString()); }
CEString AbstractName::AsNSpireString(bool) const { return AsString(); }
CEString AbstractName::AsJavaString() const { return AsMapleString(false); }
CEString AbstractName::AsCString() const { return AsMapleString(false); }
void AbstractName::AppendString(CEString& out) const { out += AsString(); }
void AbstractName::AppendCString(CEString& out) const { out += AsCString(); }
CEString AbstractName::AsMatlabString() const { return AsMapleString(false); }
CEString AbstractName::AsMangledString() const { return AsString(); }
CEString AbstractName::AsMathML() const { return EscapeMathML(AsString()); }
bool AbstractName::IsSubscripted(CEString&, CEString&) const { return false; }
bool AbstractName::ReplaceName(SCName const&, SCName const&) { return false; }

AbstractName* AbstractName::CreateDerivativeName(SCName const& variable) const {
    return new DerivativeName(SCName(Clone()), variable);
}

int AbstractName::CompareKinds(AbstractName const* other) const {
    int mine = Type(), theirs = other->Type();
    if (theirs > mine) return 2;
    if (theirs < mine) return 1;
    return 0;
}

// ---- StringName ------------------------------------------------------------------------

CEString StringName::AsMapleString(bool) const { return Maple(m_text); }
CEString StringName::AsMathematicaString(bool) const { return m_text; }
CEString StringName::AsMupadString(bool) const { return Mupad(m_text); }
CEString StringName::AsDeriveString(bool) const { return Derive(m_text); }
CEString StringName::AsMaximaString(bool) const { return Maxima(m_text); }
CEString StringName::AsNSpireString(bool) const { return m_text; }
CEString StringName::AsJavaString() const { return Maple(m_text); }
CEString StringName::AsCString() const { return Maple(m_text); }
void StringName::AppendCString(CEString& out) const {
    MapleUnicodeConverter().AppendUnicodeToAlgebraSystem(out, m_text);
}
CEString StringName::AsMatlabString() const { return Maple(m_text); }
CEString StringName::AsMathML() const { return EscapeMathML(m_text); }

AbstractName* StringName::CreateTransformedName() const { return new StringName(m_text + CEString("'")); }

void StringName::Read(SCReadFile& file) { m_text = file.ReadString(); }

void StringName::Write(SCWriteFile& file) const { file.WriteString(m_text); }

int StringName::Compare(AbstractName const* other) const {
    if (int k = CompareKinds(other)) return k;
    return CompareText(*this, m_text, As<StringName>(other)->m_text);
}

// ---- SubscriptName ----------------------------------------------------------------------

// Printed for every occurrence of a variable in generated code: one buffer.
CEString SubscriptName::AsString() const {
    CEString out;
    out.reserve(m_text.size() + m_subscript.size() + 2);
    out += m_text;
    out += L'[';
    out += m_subscript;
    out += L']';
    return out;
}

CEString SubscriptName::AsMangledString() const { return m_text + CEString("_") + m_subscript; }

CEString SubscriptName::AsMapleString(bool index_form) const {
    return index_form ? Maple(m_text) + CEString("[") + m_subscript + CEString("]")
                      : Maple(m_text) + CEString("_") + m_subscript;
}

CEString SubscriptName::AsMupadString(bool index_form) const {
    return index_form ? Mupad(m_text) + CEString("[") + m_subscript + CEString("]")
                      : Unquoted(Mupad(m_text)) + CEString("_") + m_subscript;
}

CEString SubscriptName::AsDeriveString(bool index_form) const {
    return Derive(m_text) + CEString(index_form ? " SUB " : "_") + m_subscript;
}

CEString SubscriptName::AsMaximaString(bool index_form) const {
    return index_form ? Maxima(m_text) + CEString("[") + m_subscript + CEString("]")
                      : Maxima(m_text) + CEString("_") + m_subscript;
}

CEString SubscriptName::AsMathematicaString(bool index_form) const {
    return index_form ? CEString("Subscript[") + m_text + CEString(",") + m_subscript + CEString("]")
                      : Maple(m_text) + CEString("$$") + m_subscript;
}

CEString SubscriptName::AsNSpireString(bool index_form) const {
    return index_form ? m_text + CEString("[") + m_subscript + CEString("]")
                      : Maple(m_text) + CEString("__") + m_subscript;
}

CEString SubscriptName::AsJavaString() const { return AsMapleString(false); }
CEString SubscriptName::AsCString() const { return AsMapleString(false); }
CEString SubscriptName::AsMatlabString() const { return AsMapleString(false); }

CEString SubscriptName::AsMathML() const {
    return CEString("<msub><mi>") + EscapeMathML(m_text) + CEString("</mi><mi>") + EscapeMathML(m_subscript) +
           CEString("</mi></msub>");
}

bool SubscriptName::IsSubscripted(CEString& base, CEString& subscript) const {
    base = m_text;
    subscript = m_subscript;
    return true;
}

AbstractName* SubscriptName::CreateTransformedName() const {
    return new SubscriptName(m_text + CEString("'"), m_subscript);
}

void SubscriptName::Read(SCReadFile& file) {
    m_text = file.ReadString();
    m_subscript = file.ReadString();
}

void SubscriptName::Write(SCWriteFile& file) const {
    file.WriteString(m_text);
    file.WriteString(m_subscript);
}

int SubscriptName::Compare(AbstractName const* other) const {
    if (int k = CompareKinds(other)) return k;
    auto const* o = As<SubscriptName>(other);
    if (int c = CompareText(*this, m_text, o->m_text)) return c;
    return CompareText(*this, m_subscript, o->m_subscript);
}

// ---- DerivativeName ------------------------------------------------------------------------

CEString DerivativeName::AsString() const {
    return CEString("D_") + m_name.GetAbstractName()->AsMangledString() + CEString("_") +
           m_variable.GetAbstractName()->AsMangledString();
}

AbstractName* DerivativeName::CreateTransformedName() const { return new StringName(AsString() + CEString("'")); }

void DerivativeName::Read(SCReadFile& file) {
    ReadDepthGuard guard(file);
    if (!guard.Entered()) return;
    m_name.Read(file);
    m_variable.Read(file);
}

void DerivativeName::Write(SCWriteFile& file) const {
    m_name.Write(file);
    m_variable.Write(file);
}

int DerivativeName::Compare(AbstractName const* other) const {
    if (int k = CompareKinds(other)) return k;
    auto const* o = As<DerivativeName>(other);
    if (int c = m_name.Compare(o->m_name)) return c;
    return m_variable.Compare(o->m_variable);
}

bool DerivativeName::ReplaceName(SCName const& old_name, SCName const& new_name) {
    bool replaced = false;
    for (SCName* inner : {&m_variable, &m_name}) {
        if (*inner == old_name) {
            *inner = new_name;
            replaced = true;
        }
    }
    return replaced;
}

AbstractName* DerivativeName::CreateDerivativeName(SCName const& variable) const {
    return new SecondDerivativeName(m_name, m_variable, variable);
}

// ---- SecondDerivativeName ------------------------------------------------------------------

CEString SecondDerivativeName::AsString() const {
    return CEString("D2_") + m_name.GetAbstractName()->AsMangledString() + CEString("_") +
           m_variable1.GetAbstractName()->AsMangledString() + CEString("_") +
           m_variable2.GetAbstractName()->AsMangledString();
}

AbstractName* SecondDerivativeName::CreateTransformedName() const { return new StringName(AsString() + CEString("'")); }

void SecondDerivativeName::Read(SCReadFile& file) {
    ReadDepthGuard guard(file);
    if (!guard.Entered()) return;
    m_name.Read(file);
    m_variable1.Read(file);
    m_variable2.Read(file);
}

void SecondDerivativeName::Write(SCWriteFile& file) const {
    m_name.Write(file);
    m_variable1.Write(file);
    m_variable2.Write(file);
}

int SecondDerivativeName::Compare(AbstractName const* other) const {
    if (int k = CompareKinds(other)) return k;
    auto const* o = As<SecondDerivativeName>(other);
    if (int c = m_name.Compare(o->m_name)) return c;
    if (int c = m_variable1.Compare(o->m_variable1)) return c;
    return m_variable2.Compare(o->m_variable2);
}

bool SecondDerivativeName::ReplaceName(SCName const& old_name, SCName const& new_name) {
    bool replaced = false;
    for (SCName* inner : {&m_variable1, &m_variable2, &m_name}) {
        if (*inner == old_name) {
            *inner = new_name;
            replaced = true;
        }
    }
    return replaced;
}

// ---- IndexedName ------------------------------------------------------------------------------

CEString IndexedName::AsString() const {
    return m_name.GetAbstractName()->AsMangledString() + CEString("_") + FromInt(m_index);
}

AbstractName* IndexedName::CreateTransformedName() const { return new StringName(AsString() + CEString("'")); }

void IndexedName::Read(SCReadFile& file) {
    ReadDepthGuard guard(file);
    if (!guard.Entered()) return;
    m_name.Read(file);
    m_index = file.ReadInt();
}

void IndexedName::Write(SCWriteFile& file) const {
    m_name.Write(file);
    file.WriteInt(m_index);
}

int IndexedName::Compare(AbstractName const* other) const {
    if (int k = CompareKinds(other)) return k;
    auto const* o = As<IndexedName>(other);
    if (int c = m_name.Compare(o->m_name)) return c;
    return m_index < o->m_index ? 2 : m_index > o->m_index ? 1 : 0;
}

// ---- SCName ------------------------------------------------------------------------------------

SCName::SCName() : m_abstractName(new StringName()) {}

SCName::SCName(CEString const& text) : m_abstractName(nullptr) {
    CEString base, subscript;
    if (ShouldCreateSubscript(text, base, subscript)) m_abstractName = new SubscriptName(base, subscript);
    else m_abstractName = new StringName(text);
}

SCName::SCName(CEString const& base, CEString const& subscript) : m_abstractName(new SubscriptName(base, subscript)) {}

SCName::SCName(SCName const& other) : m_abstractName(other.m_abstractName->Clone()) {}

SCName::SCName(AbstractName* name) : m_abstractName(name != nullptr ? name : new StringName()) {}

SCName& SCName::operator=(SCName const& other) {
    if (this != &other) {
        AbstractName* copy = other.m_abstractName->Clone();
        delete m_abstractName;
        m_abstractName = copy;
    }
    return *this;
}

SCName::~SCName() { delete m_abstractName; }

CEString SCName::AsString() const { return m_abstractName->AsString(); }

int SCName::Compare(SCName const& other) const { return m_abstractName->Compare(other.m_abstractName); }

SCName SCName::CreateTransformedName() const { return SCName(m_abstractName->CreateTransformedName()); }

void SCName::Write(SCWriteFile& file) const {
    file.WriteInt(m_abstractName->Type());
    m_abstractName->Write(file);
}

void SCName::Read(SCReadFile& file) {
    delete m_abstractName;
    switch (file.ReadInt()) {
    case 1: m_abstractName = new SubscriptName(); break;
    case 2: m_abstractName = new DerivativeName(); break;
    case 3: m_abstractName = new SecondDerivativeName(); break;
    case 4: m_abstractName = new IndexedName(); break;
    default: m_abstractName = new StringName(); break;
    }
    m_abstractName->Read(file);
}

bool SCName::ShouldCreateSubscript(CEString const& text, CEString& base, CEString& subscript) {
    auto open = text.find(L'[');
    auto close = text.rfind(L']');
    long p = open == CEString::npos ? -1 : static_cast<long>(open);
    long q = close == CEString::npos ? -1 : static_cast<long>(close);
    if (p <= 0 || p + 1 >= q) return false;
    base = text.substr(0, static_cast<size_t>(p));
    subscript = text.substr(static_cast<size_t>(p + 1), static_cast<size_t>(q - p - 1));
    return true;
}
