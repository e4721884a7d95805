// The running program started with generated models, and left clicks on its view at the window
// pixels of model points, as the mouse makes them.
#pragma once

#include "running_program.h"

#include "app/view_window.h"
#include "overlays/window_projection.h"
#include "tests/model/stl_fixtures.h"
#include "view/zemri_view.h"

#include <QTest>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

class ClicksOnView : public RunningProgram {
protected:
    // Starts the program with these models, named model0.stl, model1.stl ..., and waits until
    // they are drawn at the window's size.
    void start_with(const std::vector<std::vector<float>>& models)
    {
        QStringList paths;
        for (size_t i = 0; i < models.size(); ++i) {
            const std::string name = "model" + std::to_string(i) + ".stl";
            paths.push_back(QString::fromStdU16String(dir_.write(name, stl_fixtures::binary_stl_bytes(models[i]))));
        }
        ASSERT_NO_FATAL_FAILURE(start(paths));
        ASSERT_TRUE(wait_until([&] {
            const QSize size = window()->device_size();
            return view().model_set.model_count == int32_t(models.size()) && view().commands_recorded &&
                   view().nav.window_width == size.width() && view().nav.window_height == size.height();
        }));
    }

    ViewWindow* window() { return app_->view_window(); }
    int width() { return view().nav.window_width; }
    int height() { return view().nav.window_height; }

    // The window pixel a model point is drawn at.
    glm::ivec2 pixel_of(const glm::vec3& p)
    {
        const WindowPoint w = project_to_window(view().nav.camera, p, float(width()), float(height()));
        return glm::ivec2(int(w.x), int(w.y));
    }

    // A left click at a window pixel (device pixels).
    void click(glm::ivec2 p)
    {
        const qreal ratio = window()->devicePixelRatio();
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(int(p.x / ratio), int(p.y / ratio)));
    }
};
