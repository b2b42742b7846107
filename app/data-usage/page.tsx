import { DataUsagePage, defaultMetadata } from "@/web/site";

export const metadata = defaultMetadata("/data-usage");

export default function Page() {
  return <DataUsagePage />;
}
