import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { moduleAddress } from "../../../web/entry-kit/module-address";

describe("addresses of another module's entry", () => {
  it("keep a guest on the shared project's page and open the workspace's page otherwise", () => {
    const cases: [string, string, string | null, string][] = [
      ["/dashboard/characters", "id=c1", "i1", "/dashboard/items?id=i1"],
      ["/dashboard/characters", "", null, "/dashboard/items"],
      ["/public-project", "pid=p1&module=characters&id=c1", "i1", "/public-project?pid=p1&module=items&id=i1"],
      ["/public-project/", "pid=p1&module=characters", null, "/public-project/?pid=p1&module=items"],
    ];
    for (const [pathname, search, id, expected] of cases) assert.equal(moduleAddress(pathname, search, "items", id), expected);
  });
});
