#pragma once

// The drawable objects of a generated page and their owning list. The base
// writes nothing but the colour texts and the visibility tests; every kind
// appends its own lines, section by section, to the code fragment it is
// given.

#include <cstdint>
#include <vector>

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"
#include "base/SCList.h"

class CCodeGenerator;
class GeometryAppletModel;
class SymScalarList;
class codefragment;
class gpoint;
class s_line;

class AppletGeometryObject {
public:
    AppletGeometryObject() = default;
    AppletGeometryObject(AppletGeometryObject const&) = delete;
    AppletGeometryObject& operator=(AppletGeometryObject const&) = delete;

    // ---- virtual operations, in slot order ----
    virtual void AddSetColorCode(CEString const& graphics, codefragment& fragment);
    virtual void AddMathematicaSetColorCode(codefragment& fragment);
    virtual ~AppletGeometryObject();
    virtual void AddJavaBoundsCode(CEString const& graphics, codefragment& fragment);
    virtual void AddJavaDrawCode(CEString const& graphics, codefragment& fragment);
    virtual void AddJavaDeclarationCode(codefragment& fragment);
    virtual void AddComputeGeometryCode(codefragment& fragment);
    virtual void AddDoIncrementCode(CEString const& name, codefragment& fragment);
    virtual void GetGeometryOutputs(SymScalarList& outputs);
    virtual void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    virtual void AddJavaScriptComputeCode(codefragment& fragment);
    virtual void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) = 0;
    virtual void AddJavaScriptDrawTraceCode(codefragment& fragment, CEString const& context);
    virtual void AddJavaScriptBoundsCode(codefragment& fragment);
    virtual void AddJavaScriptiLineBoundsCode(codefragment& fragment);
    virtual void PerhapsMakeInert(SymScalarList& computed);
    virtual void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context);
    virtual void AddTypeScriptDraw3DCode(codefragment& fragment);
    virtual void AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    virtual void AddLuaComputeCode(codefragment& fragment);
    virtual void AddLuaDrawCode(codefragment& fragment, CEString const& context) = 0;
    virtual void AddLuaDrawTraceCode(codefragment& fragment, CEString const& context);
    virtual void AddLuaBoundsCode(codefragment& fragment);
    virtual void AddLuaiLineBoundsCode(codefragment& fragment);
    virtual void AddMathematicaDrawCode(codefragment& fragment, bool last);
    virtual void AddToMathematicaShow(codefragment& fragment);
    virtual void AddMathematicaFunctions(codefragment& fragment);
    virtual void AddMathematicaLocalDeclarations(codefragment& fragment);
    virtual int32_t RedColorValue() const;
    virtual int32_t GreenColorValue() const;
    virtual int32_t BlueColorValue() const;
    virtual bool IsFilled() const;
    virtual int32_t RedFillValue() const;
    virtual int32_t GreenFillValue() const;
    virtual int32_t BlueFillValue() const;
    virtual bool HasVisibility();
    virtual void AddJavaScriptVisibilityTestStartCode(codefragment& fragment);
    virtual void AddJavaScriptVisibilityTestEndCode(codefragment& fragment);
    virtual void AddTypeScriptVisibilityTestStartCode(codefragment& fragment);
    virtual void AddTypeScriptVisibilityTestEndCode(codefragment& fragment);
    virtual void AddLuaVisibilityTestStartCode(codefragment& fragment);
    virtual void AddLuaVisibilityTestEndCode(codefragment& fragment);
    virtual void AddJavaScriptABCDeclarations(codefragment& fragment, s_line line, bool with_c);
    virtual void AfterGeometryObjectsAdded(GeometryAppletModel* model);
    virtual void CopyToModel(GeometryAppletModel* model);

    // ---- colour texts ----
    // "#rrggbb" in lower-case hexadecimal.
    static CEString MakeJavaScriptColor(int32_t red, int32_t green, int32_t blue);
    // "0xrrggbb".
    static CEString MakeTypeScriptColor(int32_t red, int32_t green, int32_t blue);
    // The inside of a CSS rgba(): "r, g, b, a" with a = (100 - transparency) / 100.
    static CEString MakeJavaScriptRGBA(int32_t red, int32_t green, int32_t blue, int32_t transparency);
    // "{r, g, b}".
    static CEString MakeLuaColor(int32_t red, int32_t green, int32_t blue);
    // The Lua line-style word in double quotes.
    CEString GetLuaStyle() const;

    // The engine object this one was made from; compared, never dereferenced.
    void const* m_back_pointer = nullptr;
    // "JGOB" and the position in the object list.
    CEString m_name;
    int32_t m_red = 0;
    int32_t m_green = 0;
    int32_t m_blue = 0;
    int32_t m_fill_red = 0;
    int32_t m_fill_green = 0;
    int32_t m_fill_blue = 0;
    int32_t m_transparency = 0;
    // 106: not filled.
    int32_t m_fill_style = 106;
    int32_t m_line_thickness = 1;
    // 100 solid, 101 dotted, 102 to 105 dashed.
    int32_t m_line_style = 100;
    SCReal m_size;
    // The page does not compute the object's own parameter: no compute and no bounds code.
    bool m_inert = false;
    bool m_exclude_from_bounds = false;
    bool m_shown = false;
};

// Base of the mechanics items: the objects they hang on, by script name.
class AppletAttachedItem : public AppletGeometryObject {
public:
    ~AppletAttachedItem() override;

    // 1 or 2.
    int32_t m_attachment_count = 0;
    std::vector<CEString> m_attached_names;
};

// The objects of an applet model; owns them and names them "JGOB" n.
class AppletGeometryObjectList : public SCList {
public:
    AppletGeometryObjectList() = default;
    ~AppletGeometryObjectList() override;

    void add(AppletGeometryObject* object);
    void insert(AppletGeometryObject* object);
    // Deletes every object.
    void clear();
    void AddThisToNames();
    AppletGeometryObject* GetObjectWithBackPointer(void const* back_pointer) const;
    void MarkDragHandles(std::vector<gpoint const*> const& points);
    bool HavePointTrace() const;
    int NPointTraces() const;
    void AddInteractiveTraces(codefragment& fragment);

    // ---- forwarding to every object, in list order ----
    void AddJavaBoundsCode(CEString const& graphics, codefragment& fragment);
    void AddJavaDrawCode(CEString const& graphics, codefragment& fragment);
    void AddJavaDeclarationCode(codefragment& fragment);
    void AddComputeGeometryCode(codefragment& fragment);
    void AddDoIncrementCode(CEString const& name, codefragment& fragment);
    void GetGeometryOutputs(SymScalarList& outputs);
    void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    void AddJavaScriptComputeCode(codefragment& fragment);
    void AddJavaScriptBoundsCode(codefragment& fragment);
    void PerhapsMakeInert(SymScalarList& computed);
    void AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    void AddLuaComputeCode(codefragment& fragment);
    void AddLuaBoundsCode(codefragment& fragment);
    void AddMathematicaDrawCode(codefragment& fragment);
    void AddToMathematicaShow(codefragment& fragment);
    void AddMathematicaFunctions(codefragment& fragment);
    void AddMathematicaLocalDeclarations(codefragment& fragment);
    void AfterGeometryObjectsAdded(GeometryAppletModel* model);
    void CopyToModel(GeometryAppletModel* model);

private:
    void Name(AppletGeometryObject* object) const;
};

class AppletGeometryObjectListIterator : public SCListIterator {
public:
    explicit AppletGeometryObjectListIterator(AppletGeometryObjectList const& list) : SCListIterator(list) {}
    virtual ~AppletGeometryObjectListIterator() = default;
    AppletGeometryObject* Head() { return static_cast<AppletGeometryObject*>(SCListIterator::Head()); }
    AppletGeometryObject* Next() { return static_cast<AppletGeometryObject*>(SCListIterator::Next()); }
};

// A point of the figure in the page; its coordinates are the page variables
// name + "X" and name + "Y". The drawing code comes with the point kinds.
class AppletGeometryPoint : public AppletGeometryObject {
public:
    CEString XString(bool use_this) const;
    CEString YString(bool use_this) const;

    // The reader can drag the point; set only by MarkDragHandles.
    bool m_drag_handle = false;
};

// The trail of a point while the reader drags, animates or simulates.
class AppletGeometryPointTrace : public AppletGeometryObject {
public:
    explicit AppletGeometryPointTrace(AppletGeometryPoint* point) : m_point(point) {}

    // The trail is drawn by the page's trace machinery, not in drawShapes.
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // The entry number index of the page's trail array.
    virtual void AddInteractiveTrace(codefragment& fragment, int index);

    // Not owned: a point of the same object list.
    AppletGeometryPoint* m_point;
};
