// Plays movies with the Ruffle web player in headless Chromium and writes each
// movie's trace() lines to NAME.trace beside it.
// usage: node trace_movies.mjs BASE_URL OUT_DIR MOVIE.swf...
// BASE_URL serves trace_page.html, ruffle.js (with its chunks) and the movies, on loopback.
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [base, outDir, ...movies] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), 'ruffle-trace-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
         '--no-first-run', `--user-data-dir=${profile}`],
});
const sleep = ms => new Promise(r => setTimeout(r, ms));

async function traceOf(movie) {
  const page = await browser.newPage();
  const lines = [];
  let last = Date.now();
  page.on('console', m => {
    // The player logs "%cLEVEL%c FILE:LINE%c MESSAGE" with the three styles as
    // further arguments; a trace is an INFO line of its log adapter, its own
    // errors are ERROR lines.
    const format = m.args().length ? m.args()[0].remoteObject().value : undefined;
    const logged = typeof format === 'string' ? /^%c(\w+)%c (\S+)%c ?([^]*)$/.exec(format) : null;
    if (!logged) return;
    const [, level, where, message] = logged;
    if (level === 'INFO' && where.startsWith('web/src/log_adapter.rs')) lines.push(...message.split(/\r\n|\r|\n/));
    else if (level === 'ERROR') lines.push('player error: ' + message.split(/\r\n|\r|\n/)[0]);
    else return;
    last = Date.now();
  });
  try {
    await page.goto(`${base}/trace_page.html?swf=${encodeURIComponent(movie)}`);
    await page.waitForFunction(() => document.title === 'loaded' || document.title.startsWith('error'),
                               { timeout: 60000 });
    await page.waitForFunction(() => window.swfLoaded === true, { timeout: 60000 });
    // A program traces while it starts; it is done once the output stops.
    last = Date.now();
    const started = Date.now();
    while (Date.now() - last < 1500 && Date.now() - started < 20000) await sleep(100);
  } catch (e) {
    lines.push('not played: ' + String(e.message || e));
  } finally {
    await page.close();
  }
  return lines;
}

try {
  for (const movie of movies) {
    writeFileSync(join(outDir, movie.replace(/\.swf$/, '') + '.trace'), (await traceOf(movie)).join('\n') + '\n');
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
