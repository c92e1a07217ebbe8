// The words each source language keeps: its keywords and the names that
// generated code calls or relies on (its math library, loop helpers). A
// variable or function of such a name is mangled by IdentifierName.

#include <cwctype>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>

#include "codegen/CodeGenerator.h"

namespace {

// Every generated identifier is looked up here, once per print of a
// variable: a hashed set keeps the look-up off the length of the list.
class WordList {
public:
    // Builds the set from a braced list of literals. A word listed twice does no harm, since
    // inserting a key the set already holds changes nothing; the order of the words does not
    // matter either.
    WordList(std::initializer_list<wchar_t const*> words) {
        // Each view takes its length from the literal's terminating null and keeps a pointer into
        // the literal; no characters are copied. The entries must therefore be non-null,
        // null-terminated strings.
        for (wchar_t const* w : words) m_words.insert(std::wstring_view(w));
    }
    // Matches the whole word with exact case, never a part of it: against the Java list "Math" is
    // found, while "math" and "Math2" are not. Rules that look at only the beginning of a name
    // belong in HasPageShape instead.
    bool Contains(CEString const& word) const { return m_words.count(std::wstring_view(word)) > 0; }

private:
    // The set does not own its text. String literals last until the program ends, so the views
    // stay valid; filling a list from temporary strings would leave them dangling.
    std::unordered_set<std::wstring_view> m_words;
};

// The case-sensitive test. The Visual Basic one below folds the word first and then ends up here,
// so both share one look-up.
bool IsAmong(WordList const& words, CEString const& word) { return words.Contains(word); }

// Visual Basic does not tell upper from lower case.
bool IsAmongIgnoringCase(WordList const& words, CEString const& word) {
    // The folded copy is needed because the caller's word is const and must keep its own spelling
    // for printing.
    CEString lower;
    // Folds one wide character at a time, so the length stays the same: "ReDim" becomes "redim".
    // towlower follows the current C locale, but the listed words use only plain letters and
    // underscores.
    for (wchar_t c : word) lower += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    // Only the word is folded, not the list, so a list passed here must be in lower case. An entry
    // written "Dim" could never be matched.
    return IsAmong(words, lower);
}

// Java tells case apart, so "String" is kept while "string" stays free. Some entries, such as
// "record", "var" and "permits", are contextual words that Java itself would accept as variable
// names; the list is stricter than the language. "true", "false" and "null" are literals, but
// cannot be names either. The lists are built during static initialization, so they must not be
// consulted from another file's static initializers, which may run earlier.
WordList const kJavaWords = {
    L"Math",    L"String",     L"Object",  L"abstract",  L"assert",       L"boolean", L"break",
    L"byte",    L"case",       L"catch",   L"char",      L"class",        L"const",   L"continue",
    L"default", L"do",         L"double",  L"else",      L"enum",         L"extends", L"false",
    L"final",   L"finally",    L"float",   L"for",       L"goto",         L"if",      L"implements",
    L"import",  L"instanceof", L"int",     L"interface", L"long",         L"native",  L"new",
    L"null",    L"package",    L"private", L"protected", L"public",       L"return",  L"short",
    L"static",  L"strictfp",   L"super",   L"switch",    L"synchronized", L"this",    L"throw",
    L"throws",  L"transient",  L"true",    L"try",       L"var",          L"void",    L"volatile",
    L"while",   L"record",     L"yield",   L"sealed",    L"permits",      L"safePow", L"_",
};

// Besides the keywords, this holds names that are not keywords but change the meaning of an
// expression when redeclared, such as "undefined", "NaN" and "Infinity". Words like "package" and
// "interface" are reserved only in strict mode, and are kept here regardless of mode. Names that
// matter only inside a page go into kPageScriptGlobals, so that plain JavaScript output does not
// mangle them.
WordList const kJavaScriptWords = {
    L"Math",       L"await",     L"break",  L"case",     L"catch",   L"class",      L"const",   L"continue",
    L"debugger",   L"default",   L"delete", L"do",       L"else",    L"enum",       L"export",  L"extends",
    L"false",      L"finally",   L"for",    L"function", L"if",      L"implements", L"import",  L"in",
    L"instanceof", L"interface", L"let",    L"new",      L"null",    L"package",    L"private", L"protected",
    L"public",     L"return",    L"static", L"super",    L"switch",  L"this",       L"throw",   L"true",
    L"try",        L"typeof",    L"var",    L"void",     L"while",   L"with",       L"yield",   L"arguments",
    L"eval",       L"undefined", L"NaN",    L"Infinity", L"safePow", L"async",      L"of",
};

// Globals of the page: the script library's functions, classes and state,
// the functions and variables the generated script declares, the bare
// mathematics names typed-in functions call, and the browser globals that a
// script declaration cannot shadow.
WordList const kPageScriptGlobals = {
    // the generated script
    L"FIXED_ASPECT_RATIO",
    L"FIXED_BOUNDS",
    L"BACKGROUND_COLOR",
    L"dragHandlesList",
    L"nInteractiveTraces",
    L"interactiveTraces",
    L"updateTimers",
    L"updateInputs",
    L"updateInputsOnMouseMove",
    L"updateOutputs",
    L"recalcGeometry",
    L"computeGeometry",
    L"setMinBounds",
    L"drawShapes",
    L"advanceSimulation",
    L"resetSimulation",
    L"ClearDataSets",
    L"init",
    L"TranMat",
    L"InvTranMat",
    L"wrld",
    L"ctx",
    // the library: mathematics
    L"arcsec",
    L"arccsc",
    L"arcsin",
    L"arccos",
    L"arctan",
    L"sinh",
    L"cosh",
    L"tanh",
    L"asinh",
    L"acosh",
    L"atanh",
    L"arcsinh",
    L"arccosh",
    L"arctanh",
    L"sin",
    L"cos",
    L"tan",
    L"asin",
    L"acos",
    L"atan",
    L"atan2",
    L"exp",
    L"log",
    L"log10",
    L"sqrt",
    L"abs",
    L"pow",
    L"floor",
    L"ceil",
    L"signum",
    L"degtorad",
    L"ReplaceInfixPower",
    L"PowerOperandStart",
    L"PowerOperandEnd",
    L"lerp",
    L"getGCD",
    L"isSmall",
    L"isTiny",
    L"smallnumber",
    L"parameterOnCircle",
    L"parameterOnLine",
    L"parameterOnSegment",
    L"parameterOnCurve",
    L"parameterOnCurveRecursive",
    L"parameterOnParabola",
    L"parameterOnHyperbola",
    L"parameterOnConic",
    L"findConic",
    L"Parabola",
    L"LinePair",
    L"Hyperbola",
    L"Ellipse",
    L"Circle",
    // the library: view
    L"Point",
    L"BoundingBox",
    L"Tran2DMatrix",
    L"setMatrices",
    L"iLineExtend",
    L"iLinesStarted",
    L"addCurveBounds",
    L"addFunctionBounds",
    L"resetBounds",
    L"commonGlobal",
    L"transformCoord",
    L"mat",
    L"zoomCoordinate",
    L"zoomWorld",
    L"panWorld",
    L"panning",
    L"dragging",
    L"mouseCoord",
    L"setCvsOffset",
    L"resizeDisplay",
    L"onChangeView",
    L"firstTimeIn",
    L"started",
    // the library: drawing
    L"drawPoint",
    L"drawString",
    L"drawScreenString",
    L"drawLine",
    L"drawArrow",
    L"getArrowDim",
    L"drawInfiniteLine",
    L"clipInfiniteLine",
    L"drawCircle",
    L"drawEllipse",
    L"drawHyperbola",
    L"drawParabola",
    L"drawParabolaSection",
    L"drawConic",
    L"drawCurve",
    L"drawFunction",
    L"drawFunctionInner",
    L"drawPolyLine",
    L"drawPolygon",
    L"drawAxis",
    L"drawAxisTic",
    L"drawTicLabel",
    L"getGridSpacing",
    L"drawSDA",
    L"drawScreenStringOffset",
    L"drawScreenLineOffset",
    L"drawParenthesisOffset",
    L"drawCurlyBracketOffset",
    L"screenTextWidth",
    L"submitStroke",
    L"submitCreateAux",
    L"submitDrawAux",
    L"drawForceArrow",
    L"drawAppliedTorque",
    L"drawInteractiveTraces",
    L"interactiveTrace",
    L"InteractiveTraceArrayMax",
    L"InteractiveTraceArrayN",
    L"AddToTraceArrays",
    // the library: runtime
    L"load",
    L"paint",
    L"onResize",
    L"initResizePanel",
    L"doFullUpdate",
    L"doMoveUpdate",
    L"doMouseMoveUpdate",
    L"doAnimationUpdate",
    L"doSimulationUpdate",
    L"onAnimate",
    L"timerStep",
    L"timerAnimationId",
    L"simulationStep",
    L"simulationAnimationId",
    L"simulationOn",
    L"lastSimulationStep",
    L"StartSimulation",
    L"StopSimulation",
    L"RestartSimulation",
    L"ToggleSimulation",
    L"MechanicsDelta",
    L"onMouseDownCanvas",
    L"onMouseMoveCanvas",
    L"onMouseUpCanvas",
    L"onScrollCanvas",
    L"onKeyPressCanvas",
    L"onKeyDownCanvas",
    L"onKeyUpCanvas",
    L"CreateDataSet",
    L"ToggleDataDisplay",
    L"time",
    L"onTime",
    L"rangeVal",
    L"correctSlider",
    L"resizeCanvas",
    L"onTouchStartCanvas",
    L"onTouchMoveCanvas",
    L"onTouchEndCanvas",
    L"ResetTraceArrays",
    L"NeedToUpdateTraceArrays",
    L"UpdateTraceArrays",
    L"SlideTraceArray",
    L"SlideTraceArrays",
    // the library: view and drawing, beyond the ones above
    L"addConicBounds",
    L"correctAspectRatio",
    L"correctDegenerate",
    L"setMargin",
    L"getSingleAxisGridSpacing",
    L"distanceToPoint",
    L"distanceToPointSquared",
    L"parameterOnFunction",
    L"intersectParabola",
    L"drawInfiniteLineAppliedTorque",
    L"drawMass",
    L"drawPicture",
    L"drawScreenLine",
    L"submitBeginPath",
    L"submitFill",
    L"submitLineTo",
    L"submitMoveTo",
    L"submitPolyLine",
    L"submitPolyLineReverse",
    // the mechanics library
    L"DataSet",
    L"RKStepInfo",
    L"RungeKutta",
    L"RungeKuttaAdaptiveStep",
    L"RungeKuttaAdvance",
    L"RungeKuttaState",
    L"RungeKuttaStep",
    L"RungeKuttaStepInfo",
    L"RungeKuttaTest",
    L"lower_acc_difference",
    L"upper_acc_difference",
    // the drag-solving page
    L"lastDraggedHandle",
    L"recalcDraggedGeometry",
    // the browser
    L"window",
    L"document",
    L"location",
    L"top",
    L"self",
    L"parent",
    L"name",
    L"status",
    L"history",
    L"navigator",
    L"screen",
    L"event",
    L"length",
    L"close",
    L"open",
    L"print",
    L"alert",
    L"console",
    L"performance",
    L"globalThis",
    L"Date",
    L"Object",
    L"Array",
    L"String",
    L"Number",
    L"Boolean",
    L"Function",
    L"JSON",
    L"Symbol",
    L"Error",
    L"RegExp",
    L"Map",
    L"Set",
    L"Promise",
    L"requestAnimationFrame",
    L"cancelAnimationFrame",
    L"setTimeout",
    L"setInterval",
    L"parseFloat",
    L"parseInt",
    L"isNaN",
    L"isFinite",
};

// ActionScript shares many words with JavaScript, but its test reads this list alone. A word that
// both languages must keep has to be entered in both lists.
WordList const kActionScriptWords = {
    L"Math",      L"Number",     L"Array",    L"void",    L"as",      L"break",      L"case",      L"catch",
    L"class",     L"const",      L"continue", L"default", L"delete",  L"do",         L"dynamic",   L"each",
    L"else",      L"extends",    L"false",    L"final",   L"finally", L"for",        L"function",  L"get",
    L"if",        L"implements", L"import",   L"in",      L"include", L"instanceof", L"interface", L"internal",
    L"is",        L"namespace",  L"native",   L"new",     L"null",    L"override",   L"package",   L"private",
    L"protected", L"public",     L"return",   L"set",     L"static",  L"super",      L"switch",    L"this",
    L"throw",     L"true",       L"try",      L"typeof",  L"use",     L"var",        L"while",     L"with",
    L"undefined", L"NaN",        L"Infinity",
};

// C# spells its built-in types in lower case, so "string" and "object" are the entries here, where
// the Java list has "String" and "Object". "var" and "dynamic" are contextual words, and "System"
// is the root namespace, which a variable of that name would hide.
WordList const kCSharpWords = {
    L"Math",      L"abstract",  L"as",         L"base",      L"bool",     L"break",    L"byte",      L"case",
    L"catch",     L"char",      L"checked",    L"class",     L"const",    L"continue", L"decimal",   L"default",
    L"delegate",  L"do",        L"double",     L"else",      L"enum",     L"event",    L"explicit",  L"extern",
    L"false",     L"finally",   L"fixed",      L"float",     L"for",      L"foreach",  L"goto",      L"if",
    L"implicit",  L"in",        L"int",        L"interface", L"internal", L"is",       L"lock",      L"long",
    L"namespace", L"new",       L"null",       L"object",    L"operator", L"out",      L"override",  L"params",
    L"private",   L"protected", L"public",     L"readonly",  L"ref",      L"return",   L"sbyte",     L"sealed",
    L"short",     L"sizeof",    L"stackalloc", L"static",    L"string",   L"struct",   L"switch",    L"this",
    L"throw",     L"true",      L"try",        L"typeof",    L"uint",     L"ulong",    L"unchecked", L"unsafe",
    L"ushort",    L"using",     L"virtual",    L"void",      L"volatile", L"while",    L"var",       L"dynamic",
    L"System",
};

// The constants are capitalised, so "True" is kept and "true" is a usable name. "math" and "range"
// are ordinary names that Python lets a script rebind, but the loop header written by
// PythonCodeGenerator::AddForBegin calls range and math.floor: a variable named "range" would make
// that loop fail when it runs.
WordList const kPythonWords = {
    L"False",    L"None",   L"True",  L"and",  L"as",     L"assert",   L"async",   L"await", L"break", L"class",
    L"continue", L"def",    L"del",   L"elif", L"else",   L"except",   L"finally", L"for",   L"from",  L"global",
    L"if",       L"import", L"in",    L"is",   L"lambda", L"nonlocal", L"not",     L"or",    L"pass",  L"raise",
    L"return",   L"try",    L"while", L"with", L"yield",  L"math",     L"range",   L"print",
};

// "math" is the one entry that is a library table and not a keyword. Lua would accept an
// assignment to it, and later calls through math would then reach the variable instead.
WordList const kLuaWords = {
    L"and",   L"break", L"do",  L"else", L"elseif", L"end",    L"false", L"for",  L"function", L"goto",  L"if",   L"in",
    L"local", L"nil",   L"not", L"or",   L"repeat", L"return", L"then",  L"true", L"until",    L"while", L"math",
};

// The globals a generated Lua applet script defines or calls: a variable of
// such a name would overwrite them.
WordList const kLuaScriptGlobals = {
    L"sin",
    L"cos",
    L"tan",
    L"asin",
    L"acos",
    L"atan",
    L"sinh",
    L"cosh",
    L"tanh",
    L"log",
    L"log10",
    L"exp",
    L"sqrt",
    L"pow",
    L"abs",
    L"controlArray",
    L"commonGlobal",
    L"init",
    L"addControls",
    L"updateInputs",
    L"updateOutputs",
    L"recalcGeometry",
    L"lerp",
    L"Point",
    L"drawShapes",
    L"setMinBounds",
    L"doFullUpdate",
    L"transformCoord",
    L"onAnimate",
    L"onDragHandleMove",
    L"loadstring",
    L"load",
    L"setfenv",
    L"pcall",
    L"pairs",
    L"type",
    L"tonumber",
    L"string",
    L"os",
    L"io",
    L"require",
    L"_G",
    L"_ENV",
    L"computeGeometry",
};

// Covers Octave as well as Matlab: "endif", "endfor", "until" and "unwind_protect" are keywords
// only in Octave. Names such as "pi", "i", "j" and "eps" are functions that a variable silently
// hides; after an assignment to i, the expression 2*i no longer means an imaginary number. Case
// counts, so "Inf" is kept but "inf" is not matched by this list.
WordList const kMatlabWords = {
    L"break",
    L"case",
    L"catch",
    L"classdef",
    L"continue",
    L"else",
    L"elseif",
    L"end",
    L"for",
    L"function",
    L"global",
    L"if",
    L"otherwise",
    L"parfor",
    L"persistent",
    L"return",
    L"spmd",
    L"switch",
    L"try",
    L"while",
    L"do",
    L"until",
    L"endfor",
    L"endif",
    L"endwhile",
    L"endfunction",
    L"endswitch",
    L"end_try_catch",
    L"unwind_protect",
    L"unwind_protect_cleanup",
    L"end_unwind_protect",
    L"power",
    L"sign",
    L"pi",
    L"e",
    L"i",
    L"j",
    L"Inf",
    L"NaN",
    L"eps",
    L"ans",
    L"nargin",
    L"nargout",
    L"varargin",
    L"varargout",
    L"abs",
    L"sqrt",
    L"exp",
    L"log",
    L"floor",
    L"ceil",
    L"round",
    L"mod",
    L"rem",
    L"realmax",
    L"realmin",
    L"true",
    L"false",
};

// Lower case: Visual Basic compares words without case.
WordList const kVBWords = {
    L"math",
    L"addhandler",
    L"addressof",
    L"alias",
    L"and",
    L"andalso",
    L"as",
    L"boolean",
    L"byref",
    L"byte",
    L"byval",
    L"call",
    L"case",
    L"catch",
    L"cbool",
    L"cbyte",
    L"cchar",
    L"cdate",
    L"cdbl",
    L"cdec",
    L"char",
    L"cint",
    L"class",
    L"clng",
    L"cobj",
    L"const",
    L"continue",
    L"csbyte",
    L"cshort",
    L"csng",
    L"cstr",
    L"ctype",
    L"cuint",
    L"culng",
    L"cushort",
    L"date",
    L"decimal",
    L"declare",
    L"default",
    L"delegate",
    L"dim",
    L"directcast",
    L"do",
    L"double",
    L"each",
    L"else",
    L"elseif",
    L"end",
    L"endif",
    L"enum",
    L"erase",
    L"error",
    L"event",
    L"exit",
    L"false",
    L"finally",
    L"for",
    L"friend",
    L"function",
    L"get",
    L"gettype",
    L"getxmlnamespace",
    L"global",
    L"gosub",
    L"goto",
    L"handles",
    L"if",
    L"implements",
    L"imports",
    L"in",
    L"inherits",
    L"integer",
    L"interface",
    L"is",
    L"isnot",
    L"let",
    L"lib",
    L"like",
    L"long",
    L"loop",
    L"me",
    L"mod",
    L"module",
    L"mustinherit",
    L"mustoverride",
    L"mybase",
    L"myclass",
    L"namespace",
    L"narrowing",
    L"new",
    L"next",
    L"not",
    L"nothing",
    L"notinheritable",
    L"notoverridable",
    L"object",
    L"of",
    L"on",
    L"operator",
    L"option",
    L"optional",
    L"or",
    L"orelse",
    L"overloads",
    L"overridable",
    L"overrides",
    L"paramarray",
    L"partial",
    L"private",
    L"property",
    L"protected",
    L"public",
    L"raiseevent",
    L"readonly",
    L"redim",
    L"rem",
    L"removehandler",
    L"resume",
    L"return",
    L"sbyte",
    L"select",
    L"set",
    L"shadows",
    L"shared",
    L"short",
    L"single",
    L"static",
    L"step",
    L"stop",
    L"string",
    L"structure",
    L"sub",
    L"synclock",
    L"then",
    L"throw",
    L"to",
    L"true",
    L"try",
    L"trycast",
    L"typeof",
    L"uinteger",
    L"ulong",
    L"ushort",
    L"using",
    L"variant",
    L"wend",
    L"when",
    L"while",
    L"widening",
    L"with",
    L"withevents",
    L"writeonly",
    L"xor",
    L"iif",
};

// VBA calls its built-in functions by bare name.
WordList const kVBAWords = {
    L"atn", L"sgn", L"sqr", L"exp", L"log",   L"abs",      L"sin",   L"cos",
    L"tan", L"int", L"fix", L"pow", L"atan2", L"f__atan2", L"debug", L"print",
};

} // namespace

// Asks its own list alone, with exact case. Bare function names such as "sin" are not in it, so
// they remain usable, while "Math" is mangled.
bool CSharpCodeGenerator::IsReservedWord(CEString const& word) { return IsAmong(kCSharpWords, word); }
bool PythonCodeGenerator::IsReservedWord(CEString const& word) { return IsAmong(kPythonWords, word); }

// Matlab calls the C library's names (sin, atan2, ...) as they are; and a
// Matlab name begins with a letter.
bool MatlabCodeGenerator::IsReservedWord(CEString const& word) {
    // The tests run from cheapest to widest: "_x1" is refused by its first character without any
    // look-up. The call to the C version must stay qualified, because the bare name would mean
    // this same function and recurse without end.
    return word[0] == L'_' || IsAmong(kMatlabWords, word) || CCodeGenerator::IsReservedWord(word);
}

bool JavaCodeGenerator::IsReservedWord(CEString const& word) { return IsAmong(kJavaWords, word); }
bool JavaScriptCodeGenerator::IsReservedWord(CEString const& word) { return IsAmong(kJavaScriptWords, word); }

// A name is taken if either the language or the page uses it. "sin" shows the difference: the
// plain JavaScript test lets it pass, but it is among the page's globals and so is reserved here.
bool JavaScriptAppletCodeGenerator::IsReservedWord(CEString const& word) {
    return JavaScriptCodeGenerator::IsReservedWord(word) || IsPageScriptGlobal(word);
}

bool JavaScriptNoMathCodeGenerator::IsReservedWord(CEString const& word) {
    // The same two tests as for the applet generator. If a further source of taken names is added
    // to one of these methods, check whether the other needs it too; names put into
    // IsPageScriptGlobal reach both.
    return JavaScriptCodeGenerator::IsReservedWord(word) || IsPageScriptGlobal(word);
}

namespace {

// Case-sensitive prefix test. A word equal to the prefix counts as beginning with it: "qz" passes
// for "qz", while "q" fails on its length.
bool BeginsWith(CEString const& word, wchar_t const* prefix) {
    std::wstring_view const p(prefix);
    return word.size() >= p.size() && std::wstring_view(word).substr(0, p.size()) == p;
}

// The shapes of the names the page makes itself: the library's helpers and the generated
// state functions ("qz..."), a dragged point's solve ("solveDraggedJGOB3",
// "recalcGeometryJGOB3"), and every name of a control: its stem "UI" and the name of a
// variable, alone ("UIr", "UIrButton") or after one of the words its script variables begin
// with ("sliderUIr", "textUIINUIr"). The applet objects' values ("JGOB0X") are variables of
// the page's own solves too, and are printed as they stand.
bool HasPageShape(CEString const& word) {
    // The prefixes are tested without looking at what follows, so an ordinary name such as "qzero"
    // is taken as well. That costs only a mangled name, whereas letting a real clash through would
    // overwrite something of the page.
    for (wchar_t const* prefix : {L"qz", L"solveDragged", L"recalcGeometry"})
        if (BeginsWith(word, prefix)) return true;
    // A view into the caller's word, which outlives this call; nothing is copied for the tests
    // below.
    std::wstring_view const text(word);
    // Removes a stem and asks whether the rest begins with "UI". For "sliderUIr" the stem "slider"
    // leaves "UIr", which matches; "sliderr" leaves "r", which does not. The empty stem covers
    // names that begin with "UI" directly. The stem test must come first: substr throws when its
    // start lies beyond the end of the text, and starts_with has by then shown that the text is
    // long enough.
    for (std::wstring_view const stem :
         {L"", L"slider", L"range", L"span", L"text", L"button", L"data", L"graph", L"table"})
        if (text.starts_with(stem) && text.substr(stem.size()).starts_with(L"UI")) return true;
    // Reached by names such as "JGOB3" or "myUIr", where "UI" stands neither at the beginning nor
    // right after a stem.
    return false;
}

} // namespace

// Stands outside the unnamed namespace so that other files can call it. The exact list is tried
// first, then the shapes. A new global of the page must be entered in kPageScriptGlobals unless
// its name already fits one of the shapes.
bool IsPageScriptGlobal(CEString const& word) { return IsAmong(kPageScriptGlobals, word) || HasPageShape(word); }
bool ActionScriptCodeGenerator::IsReservedWord(CEString const& word) { return IsAmong(kActionScriptWords, word); }
// "Dim", "DIM" and "dim" are all refused, since they are one word to Visual Basic.
bool VBCodeGenerator::IsReservedWord(CEString const& word) { return IsAmongIgnoringCase(kVBWords, word); }

bool VBACodeGenerator::IsReservedWord(CEString const& word) {
    // Adds the built-in functions to the Visual Basic words, so "Sqr" is refused for VBA but free
    // for Visual Basic. The entry "f__atan2" is the folded name of the function that
    // VBACodeGenerator::ATan2Form writes into the output, which keeps a variable from taking that
    // name.
    return VBCodeGenerator::IsReservedWord(word) || IsAmongIgnoringCase(kVBAWords, word);
}

// Without the math library, generated code calls bare C names.
bool LuaCodeGenerator::IsReservedWord(CEString const& word) {
    // The C names are consulted only while math_library is false. "sin" is refused in both modes,
    // because it is also among the script globals.
    return IsAmong(kLuaWords, word) || IsAmong(kLuaScriptGlobals, word) ||
           (!math_library && CCodeGenerator::IsReservedWord(word));
}
