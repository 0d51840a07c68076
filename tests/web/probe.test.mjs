// What only a page has, on toolkit_probe.html, which prints a line on the
// console for each handler call: sizes from dragging the grip and from the
// canvas's style, and a new devicePixelRatio. The toolkit's contract suite
// runs on the page too, as sessions Web_chromium and Web_firefox
// (tests/support/web_probe_session.cpp, through probe_driver.mjs).
import assert from 'node:assert/strict';
import {beforeEach, afterEach, describe, it} from 'node:test';
import {
  DragGrip,
  FileUrl,
  LogLines,
  OpenPage,
  Pause,
  Problems,
  SetRatio,
  StyleCanvas,
  WaitUntil,
  WebPath,
} from './page.mjs';
import {Capture, Compare, Filled} from './pictures.mjs';
import {SharedBrowser, kBrowser} from './suite.mjs';

// Long enough for the browser to pass every consequence of an action along.
const kQuietMs = 400;
// What the probe paints, all over (one step of rounding either way is the GL's).
const kProbeColour = [0, 128, 255];
const kColourTolerance = 2;
// What the probe says on standard error (console.error) about its surface:
// the GL layer draws into a frame of its own, single-buffered, with a
// 16-bit depth buffer as Mesa's windows have.
const kSurfaceLine = 'surface single-buffered, 16 depth bits';

// The describe block's browser.
let browser;

describe(`toolkit_probe.html in ${kBrowser}`, () => {
  browser = SharedBrowser();
  let probe;
  let taken;

  // Waits for `expected` more lines, then for quiet, so that extra lines show
  // too; returns the lines since the last call.
  async function NewLines(expected) {
    await WaitUntil(() => LogLines(probe.console).length >= taken + expected, 5000);
    await Pause(kQuietMs);
    const all = LogLines(probe.console);
    const fresh = all.slice(taken);
    taken = all.length;
    return fresh;
  }

  async function ExpectProbeColour(width, height) {
    let result;
    await WaitUntil(async () => {
      result = Compare(await Capture(probe.page), Filled(width, height, kProbeColour), kColourTolerance);
      return result.differing === 0;
    }, 3000);
    assert.equal(result.differing, 0, result.where.join('; '));
  }

  beforeEach(async () => {
    probe = await OpenPage(browser.session, FileUrl(WebPath('tests/toolkit_probe.html')));
    taken = 0;
  });
  afterEach(async () => {
    // Standard error holds the surface line and nothing else.
    assert.deepEqual(Problems(probe.console), [{type: 'error', text: kSurfaceLine}]);
    await probe.page.close();
  });

  it('each size change, by the grip or the canvas style, reshapes once and paints once', async () => {
    await NewLines(2);
    const steps = [
      {how: 'grip', by: [150, 50], size: [400, 300]},
      {how: 'style', size: [120, 500]},
      {how: 'grip', by: [-170, -550], size: [1, 1]},
      {how: 'style', size: [250, 250]},
    ];
    for (const {how, by, size} of steps) {
      if (how === 'grip') await DragGrip(probe.page, ...by);
      else await StyleCanvas(probe.page, ...size);
      assert.deepEqual(await NewLines(2), [`reshape ${size[0]} ${size[1]}`, 'paint'], how);
    }
    await ExpectProbeColour(250, 250);
  });

  it('a new devicePixelRatio reshapes once at twice the buffer and paints once', async () => {
    await NewLines(2);
    await SetRatio(browser.session, probe.page, 2);
    assert.deepEqual(await NewLines(2), ['reshape 500 500', 'paint']);
    await ExpectProbeColour(500, 500);
    await SetRatio(browser.session, probe.page, 1);
    assert.deepEqual(await NewLines(2), ['reshape 250 250', 'paint']);
  });
});
