import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { isOpenableUrl } from "../../../web/foundation/host/links";
import { guessPlatform } from "../../../web/foundation/host/platform";
import { systemLanguageCandidate } from "../../../web/foundation/host/system-language";

describe("isOpenableUrl", () => {
  const accepted = ["https://tovik.app/docs", "http://example.com", "mailto:hello@tovik.app", "tel:+15551234", "HTTPS://TOVIK.APP", "  https://tovik.app  "];
  for (const url of accepted) it(`accepts ${JSON.stringify(url)}`, () => assert.equal(isOpenableUrl(url), true));

  const refused: [reason: string, urls: unknown[]][] = [
    ["script schemes", ["javascript:alert(1)", "JavaScript:alert(1)", " javascript:alert(1)", "data:text/html,<b>x</b>", "vbscript:x"]],
    ["local files and programs", ["file:///etc/passwd", "smb://host/share", "ms-settings:privacy", "steam://run/1"]],
    ["other network schemes", ["ftp://example.com/x", "ws://example.com", "tovik-ipc://localhost/x"]],
    ["not an absolute address", ["", "   ", "/docs", "tovik.app", "//tovik.app/docs"]],
    ["not text", [null, undefined, 42, { href: "https://x" }]],
  ];
  for (const [reason, urls] of refused) {
    for (const url of urls) it(`refuses ${JSON.stringify(url)} (${reason})`, () => assert.equal(isOpenableUrl(url), false));
  }
});

describe("guessPlatform", () => {
  const windowsUa = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36";
  const cases: [name: string, ua: string, platform: string, os: string][] = [
    ["Android wins over everything", "Mozilla/5.0 (Linux; Android 14; Pixel 8)", "Linux armv8l", "android"],
    ["Mac platform", "Mozilla/5.0", "MacIntel", "macos"],
    ["iPad platform", "Mozilla/5.0", "iPad", "macos"],
    ["Windows platform", windowsUa, "Win32", "windows"],
    ["the platform text outranks the user agent", windowsUa, "Linux x86_64", "linux"],
    ["empty platform falls back to the user agent", windowsUa, "", "windows"],
    ["iPhone user agent without platform", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)", "", "macos"],
    ["anything else is linux", "Mozilla/5.0 (X11)", "FreeBSD amd64", "linux"],
  ];
  for (const [name, ua, platform, os] of cases) {
    it(name, () => {
      assert.deepEqual(guessPlatform(ua, platform), { os, arch: "aarch64", supports_mica: false, app_version: "0.1.0" });
    });
  }
});

describe("systemLanguageCandidate", () => {
  const cases: [answer: Parameters<typeof systemLanguageCandidate>[0], expected: string | null][] = [
    [{ language: "es", locale: "es-ES" }, "es"],
    [{ language: "", locale: "pt-BR" }, "pt"],
    [{ language: "", locale: "fil" }, "fil"],
    [{ language: "xx", locale: "fr-FR" }, null],
    [{ language: "", locale: "c." }, null],
    [{ language: "", locale: "" }, null],
    [{}, null],
    [null, null],
  ];
  for (const [answer, expected] of cases) {
    it(`${JSON.stringify(answer)} → ${expected}`, () => assert.equal(systemLanguageCandidate(answer), expected));
  }
});
