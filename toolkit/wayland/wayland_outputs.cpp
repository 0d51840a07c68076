// Output scales: the buffer scale is the largest scale among the outputs the
// surface is on, so that it is sharp on each; where the compositor offers
// fractional scale, its preferred scale instead, through a viewport.
#include "toolkit/wayland/wayland.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

#include <wayland-client.h>

struct Output {
    wl_output *output; // null for a free slot
    uint32_t name;
    int scale, pendingScale; // the scale takes effect with wl_output.done
    bool surfaceOn;
};

static Output outputs[16];
static wp_fractional_scale_v1 *fractionalScale;

static Output *Find(wl_output *output)
{
    for (Output &slot : outputs)
        if (slot.output && slot.output == output)
            return &slot;
    return nullptr;
}

// Only acts on a change, so that the loop reshapes once per real change.
static void SetScale(int scale)
{
    if (scale == wayland.scale)
        return;
    wayland.scale = scale;
    UpdateBufferSize();
}

// Where the surface is on no output (not shown yet, or its output gone) it
// keeps the scale it has.
static void RecomputeScale(void)
{
    int largest = 0;
    for (const Output &slot : outputs)
        if (slot.output && slot.surfaceOn && slot.scale > largest)
            largest = slot.scale;
    if (largest > 0)
        SetScale(largest);
}

static void Geometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *,
                     const char *, int32_t)
{
}

static void Mode(void *, wl_output *, uint32_t, int32_t, int32_t, int32_t)
{
}

static void Done(void *, wl_output *output)
{
    if (Output *slot = Find(output)) {
        slot->scale = slot->pendingScale;
        RecomputeScale();
    }
}

static void Scale(void *, wl_output *output, int32_t factor)
{
    if (Output *slot = Find(output))
        slot->pendingScale = factor > 0 ? factor : 1;
}

// Bound at version 2 at most: name and description (version 4) are of no use.
static const wl_output_listener outputListener = {Geometry, Mode, Done, Scale, nullptr, nullptr};

void BindOutput(uint32_t name, uint32_t version)
{
    if (version < 2)
        return; // no scale events: taken as 1
    for (Output &slot : outputs)
        if (!slot.output) {
            slot = {};
            slot.output = static_cast<wl_output *>(
                wl_registry_bind(wayland.registry, name, &wl_output_interface, 2));
            slot.name = name;
            slot.scale = slot.pendingScale = 1;
            wl_output_add_listener(slot.output, &outputListener, nullptr);
            return;
        }
}

void ForgetOutput(uint32_t name)
{
    for (Output &slot : outputs)
        if (slot.output && slot.name == name) {
            wl_output_destroy(slot.output);
            slot = {};
            RecomputeScale();
        }
}

int LoneOutputScale(void)
{
    int count = 0, scale = 1;
    for (const Output &slot : outputs)
        if (slot.output) {
            ++count;
            scale = slot.scale;
        }
    return count == 1 ? scale : wayland.scale;
}

static void EnterOutput(void *, wl_surface *, wl_output *output)
{
    if (Output *slot = Find(output)) {
        slot->surfaceOn = true;
        RecomputeScale();
    }
}

static void LeaveOutput(void *, wl_surface *, wl_output *output)
{
    if (Output *slot = Find(output)) {
        slot->surfaceOn = false;
        RecomputeScale();
    }
}

static const wl_surface_listener surfaceListener = {EnterOutput, LeaveOutput};

static void PreferScale(void *, wp_fractional_scale_v1 *, uint32_t scale120)
{
    if (static_cast<int>(scale120) == wayland.scale120 || scale120 == 0)
        return;
    wayland.scale120 = static_cast<int>(scale120);
    UpdateBufferSize();
}

static const wp_fractional_scale_v1_listener fractionalScaleListener = {PreferScale};

void WatchSurfaceScale(void)
{
    wl_surface_add_listener(wayland.surface, &surfaceListener, nullptr);
    if (!wayland.fractionalScaleManager || !wayland.viewporter)
        return;
    // The viewport maps the buffer's pixels onto the logical size, so the
    // buffer scale stays 1.
    wayland.viewport = wp_viewporter_get_viewport(wayland.viewporter, wayland.surface);
    fractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(
        wayland.fractionalScaleManager, wayland.surface);
    wp_fractional_scale_v1_add_listener(fractionalScale, &fractionalScaleListener, nullptr);
}

void ReleaseOutputs(void)
{
    if (fractionalScale)
        wp_fractional_scale_v1_destroy(fractionalScale);
    fractionalScale = nullptr;
    if (wayland.viewport)
        wp_viewport_destroy(wayland.viewport);
    wayland.viewport = nullptr;
    for (Output &slot : outputs) {
        if (slot.output)
            wl_output_destroy(slot.output);
        slot = {};
    }
}
