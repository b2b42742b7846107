import { AtlasPage } from "@/web/planning";

export default function Page() {
  return <AtlasPage />;
}
