import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { signInTarget } from "../../../web/sharing/sign-in-target";

const origin = "http://127.0.0.1:4000";

describe("sign-in target", () => {
  const cases: [name: string, redirect: string | null, expected: string][] = [
    ["no redirect", null, "/dashboard"],
    ["empty", "", "/dashboard"],
    ["a page of the site", "/dashboard/characters", "/dashboard/characters"],
    ["the invite page with its token", "/invite?token=abc", "/invite?token=abc"],
    ["a fragment is kept", "/docs#start", "/docs#start"],
    ["protocol-relative", "//x", "/dashboard"],
    ["absolute address", "https://evil.example/", "/dashboard"],
    ["same origin written absolutely", `${origin}/dashboard/lore`, "/dashboard"],
    ["backslash form", "/\\evil.example", "/dashboard"],
    ["backslash twice", "/\\\\evil.example", "/dashboard"],
    ["tab inside the slashes", "/\t/evil.example", "/dashboard"],
    ["new line inside the slashes", "/\n/evil.example", "/dashboard"],
    ["script address", "javascript:alert(1)", "/dashboard"],
    ["dot segments stay on the site", "/a/../invite?token=1", "/invite?token=1"],
  ];
  for (const [name, redirect, expected] of cases) {
    it(name, () => assert.equal(signInTarget(redirect, origin), expected));
  }
});
