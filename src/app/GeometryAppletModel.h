#pragma once

// The applet model of a geometry engine: the app builder fills it by
// visiting the engine's objects, then asks the engine to write the page.

#include "app/AppletModel.h"

class GeometryAppletModel : public AppletModel {
public:
    explicit GeometryAppletModel(GeometryEngine* engine) : m_engine(engine) {}
    GeometryEngine* engine() override { return m_engine; }

private:
    // Not owned.
    GeometryEngine* m_engine;
};
