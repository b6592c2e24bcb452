// The page in Chromium: it loads to the main screen cleanly, real touches play it, the privacy link
// opens a tab of its own past the grown-ups' gate, and a missing picture is a placeholder and one line.
// The store has store.test.mjs.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {openGame} from './harness.mjs';
import {SOURCE_DIR, errors, findNodes, nodes, skipUnlessReady, start} from './setup.mjs';

skipUnlessReady();
const steps = path.join(SOURCE_DIR, 'tests/playthrough/steps');
let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

test('the page loads to the main screen with no console error', async () => {
  // The browser's own frame loop, as a visitor gets it.
  const game = await openGame(env.browser, env.url, {query: 'seed=1'});
  await game.wait(3);
  const dump = await game.dump();
  assert.equal(dump.screen_class, 'MainScreen');
  assert.deepEqual(dump.window, [768, 1024]);
  assert.deepEqual(errors(game), []);
  // The loading bar is gone once the game draws.
  assert.equal(await game.page.evaluate(() => document.getElementById('loading').hidden), true);

  // No sound before the first touch: the music waits for it, and starts with it.
  const audio = () => game.page.evaluate(() => {
    const a = Module.korvalinAudio, music = a.voices[0];
    return {unlocked: a.unlocked, music: music && music.path, waiting: !!(music && music.waiting),
            playing: !!(music && music.source), state: a.context && a.context.state};
  });
  const before = await audio();
  assert.equal(before.unlocked, false);
  assert.match(before.music, /background\.mp3$/);
  assert.equal(before.waiting, true);
  await game.down(0, 384, 600);  // a touch on nothing in particular
  await game.up(0);
  await game.page.waitForFunction(() => Module.korvalinAudio.voices[0] && Module.korvalinAudio.voices[0].source &&
                                        Module.korvalinAudio.context.state === 'running',
                                  {timeout: 10000});
  const after = await audio();
  assert.equal(after.unlocked, true);
  assert.equal(after.playing, true);
  assert.equal(after.state, 'running');
  assert.deepEqual(errors(game), []);
  await game.page.close();
});

test('the canvas keeps 3 : 4 letterboxed (4 : 3 in a landscape window) at the screen\'s pixel density', async () => {
  for (const [width, height, ratio, design] of [[1000, 1000, 2, [768, 1024]], [1200, 700, 1, [1024, 768]]]) {
    const page = await env.browser.newPage();
    await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch: true});
    const game = await openGame(env.browser, env.url, {page});
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return {css: [r.left, r.top, r.width, r.height], pixels: [c.width, c.height],
              scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]};
    });
    const [cw, ch] = design[0] < design[1] ? [Math.floor(height * 3 / 4), height] : [Math.floor(height * 4 / 3), height];
    assert.deepEqual(canvas.css, [(width - cw) / 2, 0, cw, ch], `${width} x ${height}`);
    assert.deepEqual(canvas.pixels, [cw * ratio, ch * ratio]);
    assert.deepEqual(canvas.scroll, [width, height]);  // nothing to scroll
    assert.deepEqual((await game.dump()).window, design);
    if (ratio > 1) {
      // A touch lands where it is on a dense screen too: the play button leads to the patients.
      await game.runScript(path.join(steps, 'front.txt'));
      assert.equal((await game.dump()).screen_class, 'Level_Screen');
    }
    await page.close();
  }
});

test('a browser without WebGL shows a clear message instead of the game', async () => {
  const local = await start({}, ['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await local.browser.newPage();
    await page.goto(`${local.url}index.html`);
    await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 30000});
    const shown = await page.evaluate(() => ({
      text: document.getElementById('message').textContent,
      canvas: document.getElementById('canvas').hidden,
      loading: document.getElementById('loading').hidden,
    }));
    assert.match(shown.text, /needs WebGL/);
    assert.equal(shown.canvas, true);
    assert.equal(shown.loading, true);
  } finally {
    await local.close();
  }
});

test('touches play from the play button to a washed foot', async () => {
  const game = await openGame(env.browser, env.url);
  await game.runScript(path.join(steps, 'front.txt'));
  await game.runScript(path.join(steps, 'patient1.txt'));
  const room = await game.dump();
  assert.equal(room.screen_class, 'Playarea1');
  assert.equal(nodes(room, 'view1_leg_clay.png')[0].opacity, 255);
  await game.runScript(path.join(steps, 'wash.txt'));
  const washed = await game.dump();
  // The clay is gone and the towel has come in from the right.
  assert.equal(nodes(washed, 'view1_leg_clay.png')[0].opacity, 0);
  const towel = nodes(washed, 'view1_towel.png')[0];
  assert.ok(Math.abs(towel.box[0] + towel.box[2] / 2 - 600) <= 2, `towel at ${towel.box}`);
  assert.deepEqual(errors(game), []);
  await game.page.close();
});

test('Escape and Backspace are the back key; on the main screen it leaves the page as it is', async () => {
  const game = await openGame(env.browser, env.url);
  await game.runScript(path.join(steps, 'front.txt'));
  assert.equal((await game.dump()).screen_class, 'Level_Screen');
  await game.page.keyboard.press('Escape');
  await game.wait(2);
  assert.equal((await game.dump()).screen_class, 'MainScreen');
  await game.page.keyboard.press('Backspace');
  await game.wait(1);
  const main = await game.dump();
  assert.equal(main.screen_class, 'MainScreen');
  assert.ok(main.journal.some((j) => j.operation === 'getInstance'), 'the back key did not reach the Java side');
  assert.ok(game.console.some((m) => m.text.includes('a page stays open')));
  assert.equal(game.page.url().split('?')[0], `${env.url}index.html`);  // Backspace did not go back a page
  await game.page.close();
});

// The gate's question ("Tap six times four") to its answer.
function gateAnswer(question) {
  const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  const [tap, a, times, b] = question.split(' ');
  assert.ok(tap === 'Tap' && times === 'times' && words.includes(a) && words.includes(b), question);
  return words.indexOf(a) * words.indexOf(b);
}

test('the privacy link opens past the grown-ups\' gate, in a new tab that cannot reach the game', async () => {
  const game = await openGame(env.browser, env.url);
  await game.wait(4.5);
  const main = await game.dump();
  const [link] = findNodes(main.scene, (n) => n.class === 'Label' && n.text === 'Privacy Policy');
  const centre = (b) => [b[0] + b[2] / 2, b[1] + b[3] / 2];
  const opened = [];
  const listen = (target) => { if (target.type() === 'page') opened.push(target); };
  env.browser.on('targetcreated', listen);
  try {
    await game.tap(...centre(link.box));
    await game.wait(0.5);
    const asked = await game.dump();
    const [gate] = findNodes(asked.scene, (n) => n.class === 'ParentalGate');
    assert.ok(gate, 'no gate before the link');
    assert.deepEqual(opened, [], 'a tab opened before the gate was answered');
    const [question] = findNodes(gate, (n) => n.class === 'Label' && /^Tap /.test(n.text));
    const answer = gateAnswer(question.text);
    const [button] = findNodes(gate, (n) => n.class === 'MenuItemImage' &&
                                            n.children.some((c) => c.class === 'Label' && Number(c.text) === answer));
    await game.tap(...centre(button.box));
    await game.wait(0.2);

    const deadline = Date.now() + 10000;
    while (!opened.length && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    assert.equal(opened.length, 1, 'the answer opened no tab, or more than one');
    const tab = opened[0];
    assert.equal(tab.url(), 'https://example.org/korvalin/privacy.html');
    // noopener: the new tab has no way back to the game's window.
    const {targetInfo} = await (await tab.createCDPSession()).send('Target.getTargetInfo');
    assert.equal(tab.opener(), game.page.target());  // the game's tab opened it
    assert.equal(targetInfo.canAccessOpener, false);
    assert.equal(await (await tab.page()).evaluate(() => window.opener), null);
    const after = await game.dump();
    assert.equal(after.screen_class, 'MainScreen');
    assert.equal(after.journal.filter((j) => j.operation === 'openURL').length, 1);
    assert.equal(game.page.url().split('?')[0], `${env.url}index.html`);  // the game's tab stayed
    assert.deepEqual(errors(game), []);
    await (await tab.page())?.close();
  } finally {
    env.browser.off('targetcreated', listen);
    await game.page.close();
  }
});

test('a missing picture gives the placeholder and one console line, and play goes on', async () => {
  const missing = 'view1_towel.png';
  const local = await start({patch: {'index.js': (text) => text.replace(`/resources/${missing}"`, `/resources/${missing}.gone"`)}});
  try {
    const game = await openGame(local.browser, local.url);
    for (const part of ['front.txt', 'patient1.txt', 'wash.txt']) await game.playScriptInPage(path.join(steps, part));
    const dump = await game.dump();
    assert.equal(dump.screen_class, 'Playarea1');
    // The towel is still there to see (the placeholder) and the clay washed off all the same.
    assert.equal(nodes(dump, 'view1_leg_clay.png')[0].opacity, 0);
    const lines = game.console.filter((m) => m.text.includes(missing));
    assert.equal(lines.length, 1, JSON.stringify(lines));
    assert.deepEqual(errors(game), []);
  } finally {
    await local.close();
  }
});
