// The toolkit's contract on the web: toolkit_probe.html prints a line on the
// console for each handler call, as the probe does on every display system;
// these are the contract suite's cases that a page can have.
import assert from 'node:assert/strict';
import {beforeEach, afterEach, describe, it} from 'node:test';
import {
  DragGrip, EndedText, FileUrl, HidePage, LogLines, OpenPage, Pause, Problems, SetRatio, StyleCanvas, WaitUntil, WebPath,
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

  it('starts with one reshape, then one paint, in the probe colour', async () => {
    assert.deepEqual(await NewLines(2), ['reshape 250 250', 'paint']);
    await ExpectProbeColour(250, 250);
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

  it('a burst of style changes paints no size but the last more than once', async () => {
    await NewLines(2);
    await probe.page.evaluate(() => {
      const style = document.getElementById('halvenor-canvas').style;
      for (let width = 260; width <= 450; width += 10) style.width = `${width}px`;
    });
    assert.deepEqual(await NewLines(2), ['reshape 450 250', 'paint']);
  });

  it('a new devicePixelRatio reshapes once at twice the buffer and paints once', async () => {
    await NewLines(2);
    await SetRatio(browser.session, probe.page, 2);
    assert.deepEqual(await NewLines(2), ['reshape 500 500', 'paint']);
    await ExpectProbeColour(500, 500);
    await SetRatio(browser.session, probe.page, 1);
    assert.deepEqual(await NewLines(2), ['reshape 250 250', 'paint']);
  });

  it('hidden: reshape (0, 0) and nothing painted; shown: one reshape and one paint', async () => {
    await NewLines(2);
    for (let cycle = 0; cycle < 2; ++cycle) {
      const show = await HidePage(browser.session, probe.page);
      assert.deepEqual(await NewLines(1), ['reshape 0 0'], `cycle ${cycle}`);
      await show();
      assert.deepEqual(await NewLines(2), ['reshape 250 250', 'paint'], `cycle ${cycle}`);
    }
  });

  it('a size changed while hidden arrives when shown, with one paint', async () => {
    await NewLines(2);
    const show = await HidePage(browser.session, probe.page);
    assert.deepEqual(await NewLines(1), ['reshape 0 0']);
    await StyleCanvas(probe.page, 400, 300);
    assert.deepEqual(await NewLines(0), [], 'handlers called while hidden');
    await show();
    assert.deepEqual(await NewLines(2), ['reshape 400 300', 'paint']);
    await ExpectProbeColour(400, 300);
  });

  it('other keys and the mouse do nothing; Escape then ends inside the toolkit', async () => {
    await NewLines(2);
    for (const key of ['a', 'Enter', ' ', 'F1', 'ArrowLeft']) await probe.page.keyboard.press(key);
    await probe.page.keyboard.down('Control');
    await probe.page.keyboard.press('q');
    await probe.page.keyboard.up('Control');
    await probe.page.mouse.click(200, 200);
    await probe.page.mouse.click(200, 200, {button: 'right'});
    await probe.page.mouse.wheel({deltaY: 100});
    assert.deepEqual(await NewLines(0), []);
    assert.equal(await EndedText(probe.page), null);
    await probe.page.keyboard.press('Escape');
    assert.equal(await WaitUntil(() => EndedText(probe.page)), 'Toolkit probe has ended (status 0).');
    // The loop never returned.
    assert.deepEqual(await NewLines(0), []);
  });

  it('the close box returns from the loop and ends with status 0', async () => {
    await NewLines(2);
    await probe.page.click('#halvenor-close');
    assert.equal(await WaitUntil(() => EndedText(probe.page)), 'Toolkit probe has ended (status 0).');
    assert.deepEqual(await NewLines(1), ['loop returned']);
  });
});
