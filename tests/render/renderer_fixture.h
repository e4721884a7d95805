// A view brought up on a real X11 window (Xvfb in the gui tests) with the validation layer on:
// the debug switch turns on the layer and the messenger, which counts every error it reports.
// The fatal path's process exit throws FatalExit instead, so a test can watch it.
#pragma once

#include "platform/recording_ui.h"
#include "tests/support/renderer_bring_up.h"
#include "tests/support/xcb_window.h"
#include "view/zemri_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

struct FatalExit {
    int code;
};

inline void throw_fatal_exit(int code)
{
    throw FatalExit{code};
}

class RendererOnWindow : public ::testing::Test {
protected:
    static constexpr uint16_t kWidth = 320;
    static constexpr uint16_t kHeight = 240;

    void SetUp() override
    {
        ASSERT_TRUE(window.ok()) << "no X display: run under xvfb-run";
        view.ui = &ui;
        view.exit_process = throw_fatal_exit;
        view.debug_switch = 1;
        view.xcb_connection = window.connection();
        view.xcb_window = window.id();
        view.nav.window_width = kWidth;
        view.nav.window_height = kHeight;
    }

    // The first paint's renderer steps, in its order.
    void bring_up() { bring_up_renderer(view); }

    // What a rebuild makes for the window: swapchain, images, uniforms, descriptors, framebuffers.
    void prepare_window()
    {
        view.prepare_swapchain();
        view.prepare_depth();
        view.prepare_select_image();
        view.prepare_update_uniform_buffer();
        view.vk_prepare_descriptor_pool();
        view.vk_prepare_descriptor_set();
        view.prepare_framebuffers();
        view.prepare_framebuffers_select_mode();
    }

    // Whether the memory the renderer gives its buffers can be mapped by a test (lavapipe's can).
    bool device_memory_is_mappable() const
    {
        const auto& props = view.renderer.memory_properties;
        for (uint32_t i = 0; i < props.memoryTypeCount; ++i) {
            if (!(props.memoryTypes[i].propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT))
                return false;
        }
        return props.memoryTypeCount > 0;
    }

    // The first bytes of a buffer's memory (mappable memory only).
    std::vector<uint8_t> read_memory(VkDeviceMemory memory, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        void* mapped = nullptr;
        EXPECT_EQ(vkMapMemory(view.renderer.device, memory, 0, VK_WHOLE_SIZE, 0, &mapped), VK_SUCCESS);
        if (mapped != nullptr) {
            std::memcpy(bytes.data(), mapped, size);
            vkUnmapMemory(view.renderer.device, memory);
        }
        return bytes;
    }

    XcbWindow window{kWidth, kHeight};
    RecordingUi ui;
    CZemriView view;
};

// The renderer up with the window's images, uniforms, descriptor sets and framebuffers, for tests
// that read device memory (they skip where it cannot be mapped). It ends torn down, with no
// validation error reported.
class RendererReadyOnWindow : public RendererOnWindow {
protected:
    void SetUp() override
    {
        RendererOnWindow::SetUp();
        bring_up();
        prepare_window();
        if (!device_memory_is_mappable())
            GTEST_SKIP() << "device memory cannot be mapped to check its contents";
    }

    void TearDown() override
    {
        view.clear_all();
        EXPECT_EQ(view.renderer.debug_error_count, 0u);
    }
};

// The renderer up on the window as the first paint leaves it, before any model is loaded: loads,
// resizes and picks rebuild as the program rebuilds. It ends torn down, with no validation error
// reported.
class RendererRunningOnWindow : public RendererOnWindow {
protected:
    void SetUp() override
    {
        RendererOnWindow::SetUp();
        bring_up();
        view.vulkan_ready = 1;
    }

    void TearDown() override
    {
        view.clear_all();
        EXPECT_EQ(view.renderer.debug_error_count, 0u) << "validation errors were reported";
    }

    // Fits the view and presents a frame, as a load does.
    void fit_and_draw()
    {
        view.ReSize(1);
        view.ReDraw();
    }
};
