import { ModuleFrame } from "@/web/workspace";

export default function ResearchPage() {
  return <ModuleFrame module="research" />;
}
