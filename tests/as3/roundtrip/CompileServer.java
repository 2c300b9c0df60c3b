// Runs Apache Royale's mxmlc once per line of its input, all in this one JVM:
// a JVM's start and the compiler's warm-up cost more than most compiles. A
// line holds one compile's arguments, separated by tabs; the answer is the
// line "exit CODE LENGTH" followed by LENGTH bytes of what the compile printed.
// Run in source-file mode with mxmlc.jar on the class path (as3_roundtrip.py).
import java.io.BufferedReader;
import java.io.ByteArrayOutputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.PrintStream;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;

public class CompileServer {
    public static void main(String[] args) throws Exception {
        // Only the answers reach the real output: a stream the compiler keeps
        // from its first use is one of the compiles' own.
        PrintStream answers = System.out;
        System.setOut(new PrintStream(OutputStream.nullOutputStream()));
        Method compile = Class.forName("org.apache.royale.compiler.clients.MXMLJSC")
                             .getMethod("staticMainNoExit", String[].class);
        BufferedReader requests = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        for (String line; (line = requests.readLine()) != null;) {
            ByteArrayOutputStream output = new ByteArrayOutputStream();
            PrintStream printed = new PrintStream(output, true, StandardCharsets.UTF_8);
            System.setOut(printed);
            System.setErr(printed);
            int code;
            try {
                code = (Integer) compile.invoke(null, (Object) line.split("\t", -1));
            } catch (ReflectiveOperationException e) {
                e.printStackTrace(printed);
                code = -1;
            }
            printed.flush();
            byte[] bytes = output.toByteArray();
            answers.print("exit " + code + " " + bytes.length + "\n");
            answers.write(bytes);
            answers.flush();
        }
    }
}
